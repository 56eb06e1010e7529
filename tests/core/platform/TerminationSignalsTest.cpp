// The signals that ask the program to end reach it as Qt signals, in the
// event loop, instead of ending the process where it stands; those it was
// started to ignore stay ignored.
#include "core/platform/TerminationSignals.h"
#include "support/EventWait.h"

#include <QObject>
#include <chrono>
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

TEST(TerminationSignals, ASignalIgnoredWhenTheObjectIsMadeStaysIgnored)
{
    // As under nohup (SIGHUP) or in a shell script's background job (SIGINT).
    for (int ignored : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(::testing::Message() << "ignored: " << ignored);
        const int other = ignored == SIGTERM ? SIGHUP : SIGTERM;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction before {};
        ASSERT_EQ(::sigaction(ignored, &ignore, &before), 0);
        {
            TerminationSignals ends;
            ASSERT_TRUE(ends.caught());
            std::vector<int> received;
            QObject::connect(&ends, &TerminationSignals::received,
                             [&received](int s) { received.push_back(s); });
            ASSERT_EQ(std::raise(ignored), 0);
            ASSERT_EQ(std::raise(other), 0);
            // The numbers arrive in the order raised: by the other's, the
            // ignored one would have come.
            ASSERT_TRUE(event_wait::waitUntil([&] { return !received.empty(); }, std::chrono::seconds(5)));
            event_wait::settle(std::chrono::milliseconds(50));
            EXPECT_EQ(received, std::vector<int>{other});
            struct sigaction now {};
            ASSERT_EQ(::sigaction(ignored, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, SIG_IGN);
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(ignored, &before, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
    }
}
