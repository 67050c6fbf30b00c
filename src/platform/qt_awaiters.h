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
                QMetaObject::invokeMethod(
                    t, [handle] { handle.resume(); }, Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

// Resumes once the process has finished or the time limit has passed, whichever comes first;
// the result says whether it finished. Copies share one wait (QCoro's task copies what it
// awaits), and the connections hold it only weakly: when the awaiting coroutine is gone, so is
// the wait, and a later signal finds nothing to resume.
class FinishedWithin {
public:
    FinishedWithin(QProcess& process, std::chrono::milliseconds limit)
        : wait_(std::make_shared<Wait>(process, limit)) {}

    bool await_ready() const { return wait_->process.state() == QProcess::NotRunning; }
    void await_suspend(std::coroutine_handle<> handle) {
        const std::weak_ptr<Wait> weak = wait_;
        const auto done = [weak, handle] {
            const std::shared_ptr<Wait> wait = weak.lock();
            if (!wait) {
                return;
            }
            // Whichever came first: the other must not resume the coroutine a second time.
            wait->stop();
            QMetaObject::invokeMethod(
                &wait->process, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        wait_->finished =
            QObject::connect(&wait_->process, &QProcess::finished, &wait_->process, done);
        wait_->timeout = QObject::connect(&wait_->timer, &QTimer::timeout, &wait_->process, done);
        wait_->timer.start(wait_->limit);
    }
    bool await_resume() const { return wait_->process.state() == QProcess::NotRunning; }

private:
    struct Wait {
        Wait(QProcess& p, std::chrono::milliseconds l) : process(p), limit(l) {
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
        }
        ~Wait() { stop(); }
        void stop() {
            QObject::disconnect(finished);
            QObject::disconnect(timeout);
            timer.stop();
        }

        QProcess& process;
        std::chrono::milliseconds limit;
        QTimer timer;
        QMetaObject::Connection finished;
        QMetaObject::Connection timeout;
    };
    std::shared_ptr<Wait> wait_;
};

} // namespace quelbo
