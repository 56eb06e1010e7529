// The check that a stored serial port opens now.
#include "core/comm/ComPortProbe.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using namespace talvero;

TEST(ComPortProbe, OpensAnExistingTerminalAndRefusesOtherNames)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    EXPECT_TRUE(probeComPort(QString::fromLocal8Bit(name)));
    // The port is closed again at once: a second probe opens it as well.
    EXPECT_TRUE(probeComPort(QString::fromLocal8Bit(name)));
    ::close(master);

    EXPECT_FALSE(probeComPort(QString()));
    EXPECT_FALSE(probeComPort(QStringLiteral("COM3")));
    EXPECT_FALSE(probeComPort(QStringLiteral("/dev/ttyTalveroMissing")));
}
