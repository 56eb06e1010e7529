// The signals that ask the program to end reach it as Qt signals, in the
// event loop, instead of ending the process where it stands; those it was
// started to ignore stay ignored, and once its end is under way the next
// one ends it at once.
#include "core/platform/TerminationSignals.h"
#include "support/EventWait.h"

#include <QObject>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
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

namespace {

struct HangingEnd {
    const char* name;
    int ignoredAtStart; // 0: none
    int first;          // starts the end
    std::vector<int> later;
    int endsBy;
};

// Run in a child process: the first signal starts an end that blocks in a
// system call, as ending the communication thread on a stuck link does,
// and the later signals come while it blocks. Exits normally when nothing
// ended the process within a few seconds.
[[noreturn]] void endThatHangs(const HangingEnd& c)
{
    if (c.ignoredAtStart != 0)
        std::signal(c.ignoredAtStart, SIG_IGN);
    TerminationSignals ends;
    QObject::connect(&ends, &TerminationSignals::received, [&ends, &c](int) {
        ends.markEnding();
        for (int s : c.later)
            ::kill(::getpid(), s);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline)
            ::poll(nullptr, 0, 100);
        std::exit(0);
    });
    std::raise(c.first);
    event_wait::settle(std::chrono::seconds(5));
    std::exit(1);
}

} // namespace

TEST(TerminationSignalsDeathTest, ASecondSignalWhileTheEndHangsEndsTheProcessByThatSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<HangingEnd> cases{
        {"SIGTERM twice", 0, SIGTERM, {SIGTERM}, SIGTERM},
        {"Ctrl+C, then the terminal goes", 0, SIGINT, {SIGHUP}, SIGHUP},
        {"the terminal goes, then Ctrl+C", 0, SIGHUP, {SIGINT}, SIGINT},
        {"an ignored SIGHUP stays ignored during the end", SIGHUP, SIGTERM, {SIGHUP, SIGTERM}, SIGTERM},
    };
    for (const HangingEnd& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(endThatHangs(c), ::testing::KilledBySignal(c.endsBy), "");
    }
}
