// The check that a serial port opens now, and the list of ports that do.
#include "core/comm/ComPortProbe.h"

#include <gtest/gtest.h>
#include <memory>
#include <pty.h>
#include <unistd.h>

using namespace talvero;

namespace {
// A pseudo-terminal whose path opens like a serial port while it lives.
struct Terminal {
    Terminal()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = QString::fromLocal8Bit(name);
    }
    ~Terminal()
    {
        ::close(slave);
        ::close(master);
    }
    int master = -1;
    int slave = -1;
    QString path;
};
} // namespace

TEST(ComPortProbe, OpensAnExistingTerminalAndRefusesOtherNames)
{
    Terminal t;
    ASSERT_FALSE(t.path.isEmpty());
    EXPECT_TRUE(probeComPort(t.path));
    // The port is closed again at once: a second probe opens it as well.
    EXPECT_TRUE(probeComPort(t.path));

    EXPECT_FALSE(probeComPort(QString()));
    EXPECT_FALSE(probeComPort(QStringLiteral("COM3")));
    EXPECT_FALSE(probeComPort(QStringLiteral("/dev/ttyTalveroMissing")));
}

TEST(ComPortProbe, ExtraPathsFromTheEnvironmentJoinTheCandidates)
{
    Terminal first;
    Terminal second;
    const QString missing = QStringLiteral("/dev/ttyTalveroMissing");
    qputenv(kExtraComPortsVariable,
            (first.path + QLatin1Char(':') + missing + QLatin1Char(':') + second.path).toUtf8());
    const QStringList candidates = comPortCandidates();
    qunsetenv(kExtraComPortsVariable);

    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates.mid(candidates.size() - 3), (QStringList{first.path, missing, second.path}));
    // The system's ports are listed by path like the extra ones.
    for (const QString& candidate : candidates)
        EXPECT_TRUE(candidate.startsWith(QLatin1Char('/'))) << qPrintable(candidate);
    EXPECT_EQ(comPortPath(QStringLiteral("ttyS0")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(comPortPath(first.path), first.path);
}

TEST(ComPortPresence, AHeldTerminalIsPresentUntilItsLineGoesAway)
{
    auto t = std::make_unique<Terminal>();
    ASSERT_FALSE(t->path.isEmpty());
    const QString path = t->path;
    // Held open by a link (the slave end here) it is still there, and the
    // check does not take it from the holder.
    EXPECT_TRUE(comPortPresent(path));
    EXPECT_TRUE(comPortPresent(path));
    // A name without a folder is a device under /dev.
    EXPECT_TRUE(comPortPresent(QStringLiteral("null")));
    EXPECT_FALSE(comPortPresent(QStringLiteral("ttyTalveroMissing")));
    // Neither nothing nor a file that is no device counts.
    EXPECT_FALSE(comPortPresent(QString()));
    EXPECT_FALSE(comPortPresent(QStringLiteral(TALVERO_SOURCE_DIR "/README.md")));

    // The other end hangs up: the terminal's device goes with it.
    ::close(t->master);
    t->master = -1;
    EXPECT_FALSE(comPortPresent(path));
}
