// The repeating timer on a hand-stepped clock and on the event loop.
#include "core/platform/RepeatingTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace talvero;

namespace {

// Each tick as (clock time, tag).
struct Log {
    // The clock pointer lets each tick record the clock time at which the handler ran.
    explicit Log(ManualClock* c) : clock(c) {}
    ManualClock* clock;
    std::vector<std::pair<std::int64_t, int>> ticks;
    std::function<void(RepeatingTimer*)> handler()
    {
        // The handler captures this, so the Log must outlive the timer's ticks; in each test both
        // live to the end.
        return [this](RepeatingTimer* t) { ticks.emplace_back(clock->now(), t->tag()); };
    }
};

TEST(RepeatingTimer, TicksEveryIntervalWhileEnabledOnAManualClock)
{
    ManualClock clock;
    Log log(&clock);
    RepeatingTimer timer(500);
    timer.setTag(7);
    timer.setOnTimer(log.handler());
    // Only after useClock do ticks follow the manual clock; without it the timer runs on the event
    // loop, as the last test shows.
    timer.useClock(&clock);
    clock.advance(2000);
    EXPECT_TRUE(log.ticks.empty()) << "disabled timers do not tick";

    timer.setEnabled(true);
    clock.advance(499);
    EXPECT_TRUE(log.ticks.empty());
    // The first tick comes exactly 500 ms after enabling, at 2500. The single advance of 1100 then
    // delivers every interval it spans, at 3000 and 3500, not just one tick.
    clock.advance(1);
    clock.advance(1100);
    using Ticks = std::vector<std::pair<std::int64_t, int>>;
    EXPECT_EQ(log.ticks, (Ticks{{2500, 7}, {3000, 7}, {3500, 7}}));

    timer.setEnabled(false);
    clock.advance(5000);
    EXPECT_EQ(log.ticks.size(), 3u);
}

TEST(RepeatingTimer, EnablingARunningTimerKeepsItsPhase)
{
    ManualClock clock;
    Log log(&clock);
    RepeatingTimer timer(500);
    timer.setOnTimer(log.handler());
    timer.useClock(&clock);
    timer.setEnabled(true);
    // Enabled again every 100 ms, as redraws do while an alert holds.
    for (int i = 0; i < 12; ++i) {
        clock.advance(100);
        // Re-enabling a running timer does not restart its interval. Restarting every 100 ms would
        // give no tick at all over 1200 ms, while keeping the phase gives ticks at 500 and 1000.
        timer.setEnabled(true);
    }
    ASSERT_EQ(log.ticks.size(), 2u);
    EXPECT_EQ(log.ticks[0].first, 500);
    EXPECT_EQ(log.ticks[1].first, 1000);
}

TEST(RepeatingTimer, TimersTickInTimeOrderAndHandlersMayStopThem)
{
    ManualClock clock;
    Log log(&clock);
    RepeatingTimer a(500);
    RepeatingTimer b(300);
    a.setTag(0);
    b.setTag(1);
    a.setOnTimer(log.handler());
    // b stops a at its second tick.
    b.setOnTimer([&](RepeatingTimer* t) {
        log.ticks.emplace_back(clock.now(), t->tag());
        // Disabling a inside b's handler at 600 takes effect at once, so a's tick due at 1000
        // never comes. Within one advance, ticks of both timers arrive in time order.
        if (clock.now() == 600)
            a.setEnabled(false);
    });
    a.useClock(&clock);
    b.useClock(&clock);
    a.setEnabled(true);
    b.setEnabled(true);
    clock.advance(1000);
    using Ticks = std::vector<std::pair<std::int64_t, int>>;
    EXPECT_EQ(log.ticks, (Ticks{{300, 1}, {500, 0}, {600, 1}, {900, 1}}));
}

TEST(RepeatingTimer, ATimerOrAClockMayGoFirst)
{
    auto clock = std::make_unique<ManualClock>();
    auto kept = std::make_unique<RepeatingTimer>(100);
    {
        // This timer is destroyed while still enabled on the clock, and the later advance must not
        // reach it.
        RepeatingTimer gone(100);
        gone.useClock(clock.get());
        gone.setEnabled(true);
    }
    kept->useClock(clock.get());
    kept->setEnabled(true);
    int ticks = 0;
    kept->setOnTimer([&](RepeatingTimer*) { ++ticks; });
    clock->advance(250);
    EXPECT_EQ(ticks, 2);
    // The clock goes before the timer it drives. The timer stays enabled, and its own destruction
    // afterwards must not touch the destroyed clock.
    clock.reset();
    EXPECT_TRUE(kept->isEnabled());
    kept.reset();
}

TEST(RepeatingTimer, TicksOnTheEventLoopWithoutAClock)
{
    RepeatingTimer timer(5);
    int ticks = 0;
    timer.setOnTimer([&](RepeatingTimer* t) {
        if (++ticks == 3)
            t->setEnabled(false);
    });
    timer.setEnabled(true);
    QElapsedTimer waited;
    waited.start();
    while (ticks < 3 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isEnabled());
}

} // namespace
