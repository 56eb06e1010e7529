// The signals that ask the program to end reach it as Qt signals, in the
// event loop, instead of ending the process where it stands; those it was
// started to ignore stay ignored, and once its end has run for a while the
// next one ends it at once.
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
        ASSERT_TRUE(event_wait::waitUntil([&] { return received.size() == 3; }, std::chrono::seconds(30)));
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
            ASSERT_TRUE(event_wait::waitUntil([&] { return !received.empty(); }, std::chrono::seconds(30)));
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

// The end in these tests' child processes waits this long before a further
// signal ends the process.
constexpr std::chrono::milliseconds kPatience{1000};

struct HangingEnd {
    const char* name;
    int ignoredAtStart; // 0: none
    int first;          // starts the end
    std::vector<int> later;
    std::chrono::milliseconds laterAfter; // from the start of the end
    int endsBy;                           // 0: the end completes
};

// Run in a child process: the first signal starts an end that blocks in a
// system call for a while, as ending the communication thread on a stuck
// link does, and the later signals come while it blocks. Exits with 0 when
// the end completed, with 1 when the first signal never arrived.
[[noreturn]] void endThatHangs(const HangingEnd& c)
{
    if (c.ignoredAtStart != 0)
        std::signal(c.ignoredAtStart, SIG_IGN);
    TerminationSignals ends(nullptr, kPatience);
    QObject::connect(&ends, &TerminationSignals::received, [&ends, &c](int) {
        ends.markEnding();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < start + c.laterAfter)
            ::poll(nullptr, 0, 20);
        for (int s : c.later)
            ::kill(::getpid(), s);
        while (std::chrono::steady_clock::now() < start + c.laterAfter + kPatience)
            ::poll(nullptr, 0, 20);
        std::exit(0);
    });
    std::raise(c.first);
    event_wait::settle(std::chrono::seconds(30));
    std::exit(1);
}

} // namespace

TEST(TerminationSignalsDeathTest, AFurtherSignalEndsTheProcessOnlyOnceTheEndHasRunItsPatience)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using std::chrono::milliseconds;
    const milliseconds atOnce{0};
    const milliseconds afterThePatience = kPatience + milliseconds(500);
    const std::vector<HangingEnd> cases{
        // Signals that come in twos are one request: the end completes.
        {"SIGTERM, then SIGHUP at once", 0, SIGTERM, {SIGHUP}, atOnce, 0},
        {"Ctrl+C twice", 0, SIGINT, {SIGINT}, atOnce, 0},
        {"the terminal goes, then SIGTERM", 0, SIGHUP, {SIGTERM}, atOnce, 0},
        // An end that still runs after its patience is taken as hung.
        {"SIGTERM twice", 0, SIGTERM, {SIGTERM}, afterThePatience, SIGTERM},
        {"Ctrl+C, then the terminal goes", 0, SIGINT, {SIGHUP}, afterThePatience, SIGHUP},
        {"an ignored SIGHUP stays ignored during the end", SIGHUP, SIGTERM, {SIGHUP, SIGTERM}, afterThePatience,
         SIGTERM},
    };
    for (const HangingEnd& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.endsBy == 0)
            EXPECT_EXIT(endThatHangs(c), ::testing::ExitedWithCode(0), "");
        else
            EXPECT_EXIT(endThatHangs(c), ::testing::KilledBySignal(c.endsBy), "");
    }
}
