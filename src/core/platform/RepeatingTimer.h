// A repeating timer in the manner of a form's timer component: an interval,
// an enabled switch, a tag and a handler. It runs on the event loop, or on a
// hand-stepped clock, so that tests move time on instead of waiting for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace talvero {

class ManualClock;

class RepeatingTimer : public QObject {
public:
    explicit RepeatingTimer(int intervalMs, QObject* parent = nullptr);
    ~RepeatingTimer() override;

    // Enabling a timer that runs already keeps its phase, so a caller that
    // enables it again on every redraw does not hold its ticks back.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    int interval() const { return mInterval; }
    // A running timer starts a fresh interval, as a form's timer does when
    // its interval is set.
    void setInterval(int intervalMs);

    int tag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    void setOnTimer(std::function<void(RepeatingTimer*)> handler) { mOnTimer = std::move(handler); }

    // From now on the timer ticks when the clock is advanced (null: on the
    // event loop again). A running timer starts a fresh interval.
    void useClock(ManualClock* clock);

private:
    friend class ManualClock;

    void start();
    void stop();
    void fire();

    int mInterval;
    int mTag = 0;
    bool mEnabled = false;
    std::function<void(RepeatingTimer*)> mOnTimer;
    QTimer mLoopTimer;
    QPointer<ManualClock> mClock;
    std::int64_t mDue = 0; // on the manual clock
};

// Time that moves only when told to: the timers on it tick, in the order
// their ticks fall due, as time passes them.
class ManualClock : public QObject {
public:
    ManualClock() = default;
    ~ManualClock() override;

    std::int64_t now() const { return mNow; }
    // Moves time on by ms, running every tick that falls due on the way; a
    // handler may enable or disable timers, which then count from its tick.
    void advance(std::int64_t ms);

private:
    friend class RepeatingTimer;

    void attach(RepeatingTimer* timer);
    void detach(RepeatingTimer* timer);

    std::int64_t mNow = 0;
    std::vector<QPointer<RepeatingTimer>> mTimers;
};

} // namespace talvero
