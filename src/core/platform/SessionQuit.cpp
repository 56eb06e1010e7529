/*
 * Filters the application's events while alive, turning a spontaneous Quit sent to the application
 * into the requested signal.
 */
#include "core/platform/SessionQuit.h"

#include <QCoreApplication>
#include <QEvent>

namespace talvero {

SessionQuit::SessionQuit(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

SessionQuit::~SessionQuit()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool SessionQuit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Quit && event->spontaneous() && watched == QCoreApplication::instance()) {
        emit requested();
        // Returning true swallows the event, so Qt closes no windows for it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace talvero
