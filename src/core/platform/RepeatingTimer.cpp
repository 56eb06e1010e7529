/*
 * Runs a handler every interval, driven by its own QTimer on the event loop or by a ManualClock
 * that fires attached timers in due order when advanced. useClock links the two, each side's
 * destructor unhooks the other, and on the clock the next tick lives in mDue.
 */
#include "core/platform/RepeatingTimer.h"

#include <algorithm>
#include <limits>

using namespace talvero;

// Intervals below 1 ms become 1, so advance always moves mDue forward and cannot loop on one tick.
RepeatingTimer::RepeatingTimer(int intervalMs, QObject* parent)
    : QObject(parent), mInterval(std::max(intervalMs, 1))
{
    mLoopTimer.setInterval(mInterval);
    connect(&mLoopTimer, &QTimer::timeout, this, [this] { fire(); });
}

RepeatingTimer::~RepeatingTimer()
{
    if (mClock)
        mClock->detach(this);
}

void RepeatingTimer::setEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    if (enabled)
        start();
    else
        stop();
}

void RepeatingTimer::setInterval(int intervalMs)
{
    mInterval = std::max(intervalMs, 1);
    mLoopTimer.setInterval(mInterval);
    if (mEnabled) {
        stop();
        start();
    }
}

void RepeatingTimer::useClock(ManualClock* clock)
{
    stop();
    if (mClock)
        mClock->detach(this);
    mClock = clock;
    if (mClock)
        mClock->attach(this);
    if (mEnabled)
        start();
}

void RepeatingTimer::start()
{
    if (mClock)
        mDue = mClock->now() + mInterval;
    else
        mLoopTimer.start();
}

void RepeatingTimer::stop()
{
    mLoopTimer.stop();
}

void RepeatingTimer::fire()
{
    // A handler may install another in its place while it runs.
    if (mEnabled && mOnTimer) {
        // A copy, so the running callable outlives a replacement made from inside it.
        const std::function<void(RepeatingTimer*)> handler = mOnTimer;
        handler(this);
    }
}

ManualClock::~ManualClock()
{
    // Timers left on a clock that is gone fall back to the event loop.
    const std::vector<QPointer<RepeatingTimer>> timers = mTimers;
    // Iterates a copy because useClock detaches the timer from mTimers.
    for (const QPointer<RepeatingTimer>& timer : timers) {
        if (timer)
            timer->useClock(nullptr);
    }
}

void ManualClock::attach(RepeatingTimer* timer)
{
    mTimers.emplace_back(timer);
}

void ManualClock::detach(RepeatingTimer* timer)
{
    // Also drops entries of timers already destroyed.
    std::erase_if(mTimers, [timer](const QPointer<RepeatingTimer>& t) { return t.isNull() || t == timer; });
}

void ManualClock::advance(std::int64_t ms)
{
    // Example: interval 100, enabled at time 0, advance(250) fires at 100 and 200, leaves mDue at
    // 300 and now() at 250; inside each handler now() reads that tick's time.
    const std::int64_t target = mNow + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // The enabled timer whose tick comes first; ties go in attach order.
        RepeatingTimer* next = nullptr;
        std::int64_t due = std::numeric_limits<std::int64_t>::max();
        for (const QPointer<RepeatingTimer>& timer : mTimers) {
            if (timer && timer->mEnabled && timer->mDue < due) {
                next = timer;
                due = timer->mDue;
            }
        }
        if (next == nullptr || due > target)
            break;
        mNow = due;
        next->mDue = due + next->mInterval;
        next->fire();
    }
    mNow = target;
}
