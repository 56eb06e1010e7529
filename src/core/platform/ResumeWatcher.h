// Tells when the computer has resumed from suspend: the login manager's
// PrepareForSleep signal on the system bus, sent with false on waking. Where
// there is no system bus or no login manager it never fires.
#pragma once

#include <QDBusConnection>
#include <QObject>

namespace talvero {

class ResumeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ResumeWatcher(QObject* parent = nullptr);
    // Watches the login manager on another bus (tests run a bus of their own).
    ResumeWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

    // False when the bus could not be reached.
    bool isWatching() const { return mWatching; }

signals:
    void resumed();

private slots:
    void onPrepareForSleep(bool start);

private:
    bool mWatching = false;
};

} // namespace talvero
