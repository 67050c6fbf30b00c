#include "shell/window_preparation.h"

#include <exception>

namespace quelbo {

namespace {

QCoro::Task<void> showWindowReportingErrors(WindowService& windows, DiagnosticLog& diagnostics) {
    try {
        co_await showWindow(windows);
    } catch (const std::exception& e) {
        diagnostics.write("显示窗口失败: ", e.what());
    }
}

} // namespace

QString windowTitle(std::string_view versionText) {
    return QStringLiteral("Quelbo-v") +
           QString::fromUtf8(versionText.data(), static_cast<qsizetype>(versionText.size())) +
           QStringLiteral("(Copyright © 2025 Quelbo 开发者)");
}

QCoro::Task<void> prepareWindow(WindowService& windows, QString title, DiagnosticLog& diagnostics) {
    co_await windows.waitUntilReadyToShow();
    co_await windows.setNormalTitleBar(true);
    // The normal state first, so that the minimum size applies to a normal window. Each
    // answer is awaited apart from its if: GCC 12 miscompiles a co_await in an if condition.
    const bool fullScreen = co_await windows.isFullScreen();
    if (fullScreen) {
        co_await windows.leaveFullScreen();
    }
    const bool maximized = co_await windows.isMaximized();
    if (maximized) {
        co_await windows.unmaximize();
    }
    const bool minimized = co_await windows.isMinimized();
    if (minimized) {
        co_await windows.restore();
    }
    co_await windows.setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
    co_await windows.setSkipTaskbar(false);
    co_await windows.setTitle(std::move(title));
    // Not waited for: the preparation is done once the show has started.
    showWindowReportingErrors(windows, diagnostics);
}

QCoro::Task<void> showWindow(WindowService& windows) {
    const bool minimized = co_await windows.isMinimized();
    if (minimized) {
        co_await windows.restore();
    }
    co_await windows.show(true);
    co_await windows.focus();
    co_await windows.setPreventClose(false);
}

} // namespace quelbo
