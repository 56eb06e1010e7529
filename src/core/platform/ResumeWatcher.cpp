/*
 * Emits resumed each time the login manager reports waking from sleep on the given system bus.
 */
#include "core/platform/ResumeWatcher.h"

namespace talvero {

ResumeWatcher::ResumeWatcher(QObject* parent) : ResumeWatcher(QDBusConnection::systemBus(), parent) {}

ResumeWatcher::ResumeWatcher(const QDBusConnection& bus, QObject* parent) : QObject(parent)
{
    // Copied because connecting needs a non-const connection.
    QDBusConnection connection(bus);
    mWatching = connection.isConnected()
                && connection.connect(QStringLiteral("org.freedesktop.login1"),
                                      QStringLiteral("/org/freedesktop/login1"),
                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                      QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void ResumeWatcher::onPrepareForSleep(bool start)
{
    // True announces the coming sleep; only false, the wake, is passed on.
    if (!start)
        emit resumed();
}

} // namespace talvero
