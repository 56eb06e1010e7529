#include "core/platform/MsgEvent.h"

#include <QCoreApplication>

using namespace talvero;

const QEvent::Type TMsgEvent::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

bool PostMessage(QObject* to, unsigned id, qintptr wParam, qintptr lParam, QByteArray payload)
{
    if (!to)
        return false;
    QCoreApplication::postEvent(to, new TMsgEvent(id, wParam, lParam, std::move(payload)));
    return true;
}

const TMsgEvent* talvero::asMsgEvent(const QEvent* event)
{
    if (!event || event->type() != TMsgEvent::kType)
        return nullptr;
    return static_cast<const TMsgEvent*>(event);
}
