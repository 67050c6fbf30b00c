#include "shell/application.h"

#include "model/text.h"
#include "platform/app_info.h"
#include "platform/diagnostics.h"
#include "platform/preferences_store.h"
#include "platform/window_service.h"
#include "shell/window_preparation.h"
#include "ui/main_window.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>

namespace quelbo {

namespace {

// When the window service lets the preparation down the window must still appear, or the
// program would run on with nothing to see and no way to close it.
QCoro::Task<void> prepareWindowOrShowPlainly(WindowService& windows, DiagnosticLog& diagnostics,
                                             QString title, QPointer<MainWindow> window) {
    std::exception_ptr failure;
    try {
        co_await prepareWindow(windows, title, diagnostics);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        diagnostics.write("准备窗口失败: ", errorText(failure));
        if (window) {
            window->setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
            window->setWindowTitle(title);
            window->showNormal();
            window->activateWindow();
        }
    }
}

// The services are taken by value (they hold references) so that the caller's struct need not
// outlive the first wait; the window is held through a guard.
QCoro::Task<void> startUp(QPointer<MainWindow> guard, StartupServices services) {
    WindowService& windows = services.windows;
    DiagnosticLog& diagnostics = services.diagnostics;

    std::exception_ptr failure;
    try {
        co_await windows.initialise();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        diagnostics.write("初始化窗口服务失败: ", errorText(failure));
    }

    std::string version;
    try {
        version = services.productVersion ? services.productVersion() : std::string();
    } catch (const std::exception& e) {
        diagnostics.write("读取程序版本失败: ", e.what());
    }
    const QString title = windowTitle(displayVersion(version));

    // Runs on by itself; its first wait lets the home page below be built meanwhile.
    prepareWindowOrShowPlainly(windows, diagnostics, title, guard);

    if (guard) {
        guard->showHome(services.hardware, services.keeper, services.preferences,
                        services.clipboard, services.folders, diagnostics);
    }
}

} // namespace

void openPreferencesReportingErrors(SettingsPreferencesStore& preferences,
                                    DiagnosticLog& diagnostics) {
    try {
        preferences.open();
    } catch (const std::exception& e) {
        diagnostics.write("打开偏好设置失败: ", e.what());
    }
}

void startApplication(MainWindow& window, const StartupServices& services) {
    startUp(QPointer<MainWindow>(&window), services);
}

} // namespace quelbo
