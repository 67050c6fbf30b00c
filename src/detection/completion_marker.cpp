#include "detection/completion_marker.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quelbo {

void CompletionMarker::complete() {
    if (completed_) {
        return;
    }
    completed_ = true;
    resumeWaiters();
}

void CompletionMarker::fail(std::exception_ptr error) {
    if (completed_) {
        return;
    }
    error_ = std::move(error);
    completed_ = true;
    resumeWaiters();
}

void CompletionMarker::resumeWaiters() {
    // Waiters resume from the event loop, not inside complete(): the completing detection
    // finishes its own clean-up first, as it would if the waiters were separate listeners.
    std::vector<std::coroutine_handle<>> waiters;
    waiters.swap(waiters_);
    for (const auto handle : waiters) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<void> CompletionMarker::wait(std::shared_ptr<CompletionMarker> self) {
    co_await Awaiter{*self};
    if (self->error_) {
        std::rethrow_exception(self->error_);
    }
}

} // namespace quelbo
