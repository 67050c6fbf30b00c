#pragma once

#include <QCoroTask>

#include <chrono>

namespace quelbo {

// Monotonic time: a "now" for measuring durations and a timer for waiting. Behind an interface
// so that tests run time by hand and compare exact durations instead of sleeping.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    // The current time. It never goes back; its origin is arbitrary, so only differences
    // between two readings of the same clock mean anything.
    virtual TimePoint now() const = 0;

    // Completes once at least the duration has passed on this clock, resuming from the event
    // loop without blocking it. A duration of zero completes on a later turn of the loop.
    virtual QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) = 0;
};

// The system's monotonic clock, with timers on the Qt event loop.
class SystemClock final : public Clock {
public:
    TimePoint now() const override;
    QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) override;
};

} // namespace quelbo
