// Waiting in tests for what other threads and peers post: the event loop
// runs until a condition holds or the time is up.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace event_wait {

// True as soon as the condition holds; false when the time ran out first.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds within = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(1);
    }
}

// Lets whatever arrives in that time be handled.
inline void settle(std::chrono::milliseconds time)
{
    (void)waitUntil([] { return false; }, time);
}

} // namespace event_wait
