// Times a Qt Widgets program from the start of its process to its first painted frame. The same
// code is compiled into the bare comparison program and into a library that is preloaded into
// Quelbo, so that both are timed alike and Quelbo itself carries nothing for it.
//
// It installs itself when the application object is created and watches the windows' expose
// and update requests. It handles each of them itself, so that the frame is painted and handed
// to the platform before it reads the clock. Environment:
//   QUELBO_BENCH_START_NS   the CLOCK_MONOTONIC time, in nanoseconds, taken by the launcher
//                           just before it started the program; without it the kernel's start
//                           time of the process (10 ms steps) is used
//   QUELBO_BENCH_READY      object names separated by "/": a frame counts only when each of
//                           these widgets exists (each inside the one before) and is visible
//   QUELBO_BENCH_TAB        "objectName:index": selects that tab of that tab bar before the
//                           first frame, as a user's click would
//   QUELBO_BENCH_REPORT     file that receives "first-frame-ms <milliseconds>"; standard error
//                           without it
// The process ends right after the counted frame, with exit code 0.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QWidget>
#include <QWindow>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double nowSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds since the process started.
double secondsSinceStart() {
    if (const char* start = std::getenv("QUELBO_BENCH_START_NS")) {
        return nowSeconds(CLOCK_MONOTONIC) - std::strtod(start, nullptr) * 1e-9;
    }
    // Field 22 of /proc/self/stat: the start time in clock ticks since boot. The command name
    // (field 2) may hold blanks, so the fields are counted from its closing parenthesis.
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int number = 3; number <= 22 && fields >> field; ++number) {
    }
    return nowSeconds(CLOCK_BOOTTIME) -
           std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

QWidget* widgetOf(QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            return widget;
        }
    }
    return nullptr;
}

bool ready(QWidget* top) {
    const QString path = qEnvironmentVariable("QUELBO_BENCH_READY");
    QWidget* current = top;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current = current->findChild<QWidget*>(name);
        if (current == nullptr || !current->isVisible()) {
            return false;
        }
    }
    return true;
}

class FirstFrameWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!target->isWindowType() ||
            (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest)) {
            return false;
        }
        QWidget* top = widgetOf(static_cast<QWindow*>(target));
        if (top == nullptr) {
            return false;
        }
        selectTab(top);
        // QObject::event is public: the window handles the event now, painting and flushing.
        static_cast<QObject*>(target)->event(event);
        if (ready(top)) {
            report(secondsSinceStart() * 1e3);
        }
        return true;
    }

private:
    void selectTab(QWidget* top) {
        const QString request = qEnvironmentVariable("QUELBO_BENCH_TAB");
        if (tabSelected_ || request.isEmpty()) {
            return;
        }
        const auto parts = request.split(QLatin1Char(':'));
        if (auto* bar = top->findChild<QTabBar*>(parts.value(0))) {
            bar->setCurrentIndex(parts.value(1).toInt());
            tabSelected_ = true;
        }
    }

    [[noreturn]] static void report(double milliseconds) {
        const QByteArray file = qgetenv("QUELBO_BENCH_REPORT");
        std::FILE* out = file.isEmpty() ? stderr : std::fopen(file.constData(), "w");
        if (out != nullptr) {
            std::fprintf(out, "first-frame-ms %.3f\n", milliseconds);
            std::fflush(out);
        }
        // No clean-up: the measurement is over, and the program's shutdown is not part of it.
        std::_Exit(0);
    }

    bool tabSelected_ = false;
};

void installFirstFrameWatch() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrameWatch(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameWatch)
