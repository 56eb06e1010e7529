// The signals that ask the program to end reach it as Qt signals, in the
// event loop, instead of ending the process where it stands.
#include "core/platform/TerminationSignals.h"
#include "support/EventWait.h"

#include <QObject>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

TEST(TerminationSignals, EachSignalToEndArrivesInTheEventLoopAndTheOldHandlingComesBack)
{
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationSignals ends;
        ASSERT_TRUE(ends.caught());
        std::vector<int> received;
        QObject::connect(&ends, &TerminationSignals::received, [&received](int s) { received.push_back(s); });
        for (int s : {SIGTERM, SIGHUP, SIGINT})
            ASSERT_EQ(std::raise(s), 0);
        // Nothing runs inside the handler: the numbers wait for the loop.
        EXPECT_TRUE(received.empty());
        ASSERT_TRUE(event_wait::waitUntil([&] { return received.size() == 3; }, std::chrono::seconds(5)));
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}
