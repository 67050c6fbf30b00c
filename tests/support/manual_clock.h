#pragma once

#include "platform/clock.h"

#include <coroutine>
#include <cstdint>
#include <map>
#include <utility>

namespace quelbo::test {

// A clock that moves only when the test says so, for exact durations without sleeping. Its
// timers are woken by advance(), each at its own end time, in the order of those times.
class ManualClock final : public Clock {
public:
    TimePoint now() const override { return now_; }
    QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) override;

    // Moves the time forward by the duration. Each timer ending within it is woken with now()
    // at its end, and what that starts (queued continuations included) runs before the time
    // moves on, so timers started on the way fire too when they end within the duration.
    void advance(std::chrono::nanoseconds duration);

    // The timers not yet woken.
    std::size_t pendingTimers() const { return sleepers_.size(); }

private:
    struct Sleep;

    TimePoint now_{};
    std::uint64_t started_ = 0;
    // By end time, then by start order.
    std::map<std::pair<TimePoint, std::uint64_t>, std::coroutine_handle<>> sleepers_;
};

} // namespace quelbo::test
