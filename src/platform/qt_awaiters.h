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
#include <vector>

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

// Resumes once the process has finished or the time limit has passed, or, when `onOutput`, the
// process has printed something on either stream, whichever comes first. Copies share one wait
// (QCoro's task copies what it awaits), and the connections hold it only weakly: when the
// awaiting coroutine is gone, so is the wait, and a later signal finds nothing to resume.
class ProcessEventWithin {
public:
    ProcessEventWithin(QProcess& process, std::chrono::milliseconds limit, bool onOutput)
        : wait_(std::make_shared<Wait>(process, limit, onOutput)) {}

    // Output printed before is read by the caller before it waits: QProcess takes in new output
    // only from the event loop, and says so with a signal.
    bool await_ready() const { return wait_->process.state() == QProcess::NotRunning; }
    void await_suspend(std::coroutine_handle<> handle) {
        const std::weak_ptr<Wait> weak = wait_;
        const auto done = [weak, handle](bool limitPassed) {
            const std::shared_ptr<Wait> wait = weak.lock();
            if (!wait) {
                return;
            }
            // Whichever came first: the others must not resume the coroutine a second time.
            wait->stop();
            wait->limitPassed = limitPassed;
            QMetaObject::invokeMethod(
                &wait->process, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        QProcess* process = &wait_->process;
        wait_->connections.push_back(
            QObject::connect(process, &QProcess::finished, process, [done] { done(false); }));
        wait_->connections.push_back(
            QObject::connect(&wait_->timer, &QTimer::timeout, process, [done] { done(true); }));
        if (wait_->onOutput) {
            wait_->connections.push_back(QObject::connect(
                process, &QProcess::readyReadStandardOutput, process, [done] { done(false); }));
            wait_->connections.push_back(QObject::connect(
                process, &QProcess::readyReadStandardError, process, [done] { done(false); }));
        }
        wait_->timer.start(wait_->limit);
    }

protected:
    struct Wait {
        Wait(QProcess& p, std::chrono::milliseconds l, bool o) : process(p), limit(l), onOutput(o) {
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
        }
        ~Wait() { stop(); }
        void stop() {
            for (const QMetaObject::Connection& connection : connections) {
                QObject::disconnect(connection);
            }
            timer.stop();
        }

        QProcess& process;
        std::chrono::milliseconds limit;
        bool onOutput;
        QTimer timer;
        std::vector<QMetaObject::Connection> connections;
        bool limitPassed = false;
    };
    std::shared_ptr<Wait> wait_;
};

// Resumes once the process has finished or the time limit has passed; the result says whether
// it finished.
class FinishedWithin : public ProcessEventWithin {
public:
    FinishedWithin(QProcess& process, std::chrono::milliseconds limit)
        : ProcessEventWithin(process, limit, false) {}
    bool await_resume() const { return wait_->process.state() == QProcess::NotRunning; }
};

// Resumes once the process has printed something on either stream, has finished, or the time
// limit has passed; the result says whether the limit passed.
class ActivityWithin : public ProcessEventWithin {
public:
    ActivityWithin(QProcess& process, std::chrono::milliseconds limit)
        : ProcessEventWithin(process, limit, true) {}
    bool await_resume() const { return wait_->limitPassed; }
};

} // namespace quelbo
