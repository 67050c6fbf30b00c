#pragma once

// Awaiting a Qt timer and a Qt process from a coroutine. The awaiting coroutine resumes from the
// event loop (a queued call), never inside the object's own signal emission, so that it may
// destroy the timer or the process at once. The queued call's context is the awaited object: if
// the coroutine is destroyed while it waits, its object goes with it and the resumption is
// dropped.

#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace quelbo {

// Resumes once the started timer has fired. A timer that is not running never fires, so the
// wait is then over at once.
struct TimerFired {
    QTimer& timer;

    bool await_ready() const { return !timer.isActive(); }
    void await_suspend(std::coroutine_handle<> handle) {
        QTimer* t = &timer;
        QObject::connect(
            t, &QTimer::timeout, t,
            [t, handle] {
                QMetaObject::invokeMethod(t, [handle] { handle.resume(); }, Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

// Resumes once the process has finished or the time limit has passed, whichever comes first;
// the result says whether it finished.
class FinishedWithin {
public:
    FinishedWithin(QProcess& process, std::chrono::milliseconds limit)
        : process_(process), limit_(limit) {}
    FinishedWithin(const FinishedWithin&) = delete;
    FinishedWithin& operator=(const FinishedWithin&) = delete;
    ~FinishedWithin() { disconnect(); }

    bool await_ready() const { return process_.state() == QProcess::NotRunning; }
    void await_suspend(std::coroutine_handle<> handle) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        const auto done = [this, handle] {
            // Whichever came first: the other must not resume the coroutine a second time.
            disconnect();
            QMetaObject::invokeMethod(&process_, [handle] { handle.resume(); },
                                      Qt::QueuedConnection);
        };
        finished_ = QObject::connect(&process_, &QProcess::finished, &process_, done);
        timeout_ = QObject::connect(timer_.get(), &QTimer::timeout, &process_, done);
        timer_->start(limit_);
    }
    bool await_resume() const { return process_.state() == QProcess::NotRunning; }

private:
    void disconnect() {
        QObject::disconnect(finished_);
        QObject::disconnect(timeout_);
        if (timer_) {
            timer_->stop();
        }
    }

    QProcess& process_;
    std::chrono::milliseconds limit_;
    std::unique_ptr<QTimer> timer_;
    QMetaObject::Connection finished_;
    QMetaObject::Connection timeout_;
};

} // namespace quelbo
