#include "platform/clock.h"
#include "platform/qt_awaiters.h"

#include <QTimer>

#include <algorithm>

namespace quelbo {

Clock::TimePoint SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

QCoro::Task<void> SystemClock::sleepFor(std::chrono::milliseconds duration) {
    QTimer timer;
    // A coarse timer may fire up to 5% early; a precise one never fires before its time.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(std::max(duration, std::chrono::milliseconds(0)));
    co_await TimerFired{timer};
}

} // namespace quelbo
