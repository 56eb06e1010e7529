/*
 * Tests that ResumeWatcher reports whether its D-Bus connection lets it watch, and that it emits
 * resumed for the login manager's PrepareForSleep signal only when the signal carries false. The
 * PrivateBus fixture starts its own dbus-daemon, reads the address it prints, and registers the
 * login manager's name on a connection named "login". Each test connects the watcher under the
 * name "watcher", and signals sent from "login" reach it there. TearDown drops both named
 * connections and then kills the daemon.
 */
#include "core/platform/ResumeWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace talvero;

namespace {
// A message bus of the test's own, standing in for the system bus, with a
// connection that owns the login manager's name.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Without the daemon the test is skipped rather than failed.
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        mDaemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        ASSERT_TRUE(mDaemon.waitForStarted(5000));
        // With --print-address=1 the daemon writes its address to standard output, so the first
        // line read is the address every connection uses.
        ASSERT_TRUE(mDaemon.waitForReadyRead(5000));
        mAddress = QString::fromUtf8(mDaemon.readLine().trimmed());
        ASSERT_FALSE(mAddress.isEmpty());
        QDBusConnection login = QDBusConnection::connectToBus(mAddress, QStringLiteral("login"));
        ASSERT_TRUE(login.isConnected());
        ASSERT_TRUE(login.registerService(QStringLiteral("org.freedesktop.login1")));
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("login"));
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
        // A skipped SetUp never started the daemon, so only a running process is killed.
        if (mDaemon.state() == QProcess::Running) {
            mDaemon.kill();
            mDaemon.waitForFinished(5000);
        }
    }

    void sendPrepareForSleep(bool start)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        // The single boolean is true as sleep begins and false on waking.
        signal << start;
        ASSERT_TRUE(QDBusConnection(QStringLiteral("login")).send(signal));
    }

    static void runEventsFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QProcess mDaemon;
    QString mAddress;
};
} // namespace

TEST_F(PrivateBus, OnlyTheWakingSignalCountsAsResume)
{
    ResumeWatcher watcher(QDBusConnection::connectToBus(mAddress, QStringLiteral("watcher")));
    ASSERT_TRUE(watcher.isWatching());
    int resumes = 0;
    QObject::connect(&watcher, &ResumeWatcher::resumed, [&resumes] { ++resumes; });

    sendPrepareForSleep(true);
    // Signals arrive asynchronously, so the event loop runs for a fixed 300 ms before each count.
    runEventsFor(300);
    EXPECT_EQ(resumes, 0);
    sendPrepareForSleep(false);
    runEventsFor(300);
    EXPECT_EQ(resumes, 1);
}

TEST(ResumeWatcher, NoBusMeansNoWatching)
{
    // Connecting to a socket path that does not exist fails, and the watcher then reports that it
    // is not watching.
    const ResumeWatcher watcher(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/talvero-bus"), QStringLiteral("nobus")));
    EXPECT_FALSE(watcher.isWatching());
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
}
