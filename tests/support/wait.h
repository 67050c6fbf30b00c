#pragma once

#include "platform/qt_awaiters.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace quelbo::test {

// Drives a task to its end on a local event loop and returns its value or rethrows its error.
// Use this instead of QCoro::waitFor, which in QCoro 0.8 never returns when the task throws.
template <typename T> T waitFor(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    auto drive = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
            } else {
                value.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto driver = drive();
    if (!done) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*value);
    }
}

// Completes once the time has passed on the event loop (a single-shot timer); at once when no
// time is given. Lets a canned answer hold a run open while the test does other work.
inline QCoro::Task<void> delayOnEventLoop(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) {
        co_return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await quelbo::TimerFired{timer};
}

} // namespace quelbo::test
