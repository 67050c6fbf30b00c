#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace quelbo {

// A one-shot signal of one detection: completes once, normally or with an error, and any
// number of coroutines can await it. Shared by pointer, so a waiter keeps it alive even after
// the coordinator has dropped its entry.
class CompletionMarker {
public:
    bool isCompleted() const { return completed_; }

    // The first completion counts; later ones are ignored.
    void complete();
    void fail(std::exception_ptr error);

    // Completes when the marker has; rethrows the marker's error.
    QCoro::Task<void> wait(std::shared_ptr<CompletionMarker> self);

private:
    struct Awaiter {
        CompletionMarker& marker;
        bool await_ready() const noexcept { return marker.completed_; }
        void await_suspend(std::coroutine_handle<> handle) { marker.waiters_.push_back(handle); }
        void await_resume() const noexcept {}
    };

    void resumeWaiters();

    bool completed_ = false;
    std::exception_ptr error_;
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace quelbo
