/*
 * Lets coroutines sleep on a time that moves only through advance(). Sleeping files the suspended
 * handle under its end time, and advance() takes the handles out in that order and resumes them on
 * the caller's stack.
 */
#include "support/manual_clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace quelbo::test {

namespace {

// Delivers what the woken work queued (completion markers, status texts) at the current time.
void runQueuedWork() {
    QCoreApplication::sendPostedEvents();
}

} // namespace

struct ManualClock::Sleep {
    ManualClock& clock;
    TimePoint end;

    // Even a sleep of zero suspends and waits for the next advance().
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        // The running number keeps sleeps with equal ends apart and in start order.
        clock.sleepers_.emplace(std::make_pair(end, clock.started_++), handle);
    }
    void await_resume() const noexcept {}
};

QCoro::Task<void> ManualClock::sleepFor(std::chrono::milliseconds duration) {
    co_await Sleep{*this, now_ + std::max(duration, std::chrono::milliseconds(0))};
}

void ManualClock::advance(std::chrono::nanoseconds duration) {
    const TimePoint target = now_ + duration;
    runQueuedWork();
    // With advance(100 ms), a sleeper due at 30 ms that then sleeps another 50 ms wakes at 30 and
    // 80, and the clock ends at 100.
    while (!sleepers_.empty() && sleepers_.begin()->first.first <= target) {
        const auto first = sleepers_.begin();
        now_ = std::max(now_, first->first.first);
        const auto handle = first->second;
        // Removed before resuming, since the woken code may change the map or call advance()
        // itself.
        sleepers_.erase(first);
        handle.resume();
        runQueuedWork();
    }
    now_ = target;
}

} // namespace quelbo::test
