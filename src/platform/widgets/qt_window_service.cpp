#include "platform/window_service.h"

#include "platform/qt_awaiters.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace quelbo {

// Refuses close requests while prevent-close is on; lives as a child of the window.
class QtWindowService::CloseGuard final : public QObject {
public:
    using QObject::QObject;
    bool prevent = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (prevent && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QtWindowService::QtWindowService(QWidget& window) : window_(&window) {
    closeGuard_ = new CloseGuard(&window);
    window.installEventFilter(closeGuard_);
}

QtWindowService::~QtWindowService() {
    if (window_) {
        window_->removeEventFilter(closeGuard_);
        delete closeGuard_;
    }
}

QCoro::Task<void> QtWindowService::initialise() {
    co_return;
}

QCoro::Task<void> QtWindowService::waitUntilReadyToShow() {
    // One turn of the event loop first, so that whoever started the preparation goes on
    // building the window's content while this waits.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await TimerFired{turn};
    if (window_) {
        window_->winId(); // creates the native window
    }
}

QCoro::Task<void> QtWindowService::setNormalTitleBar(bool windowButtonsVisible) {
    if (window_) {
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (windowButtonsVisible) {
            flags |= Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        }
        // Changing the flags of a shown window hides it; keep it visible if it was.
        const bool wasVisible = window_->isVisible();
        window_->setWindowFlags(flags);
        if (wasVisible) {
            window_->show();
        }
    }
    co_return;
}

QCoro::Task<bool> QtWindowService::isFullScreen() {
    co_return window_ && window_->windowState().testFlag(Qt::WindowFullScreen);
}

QCoro::Task<bool> QtWindowService::isMaximized() {
    co_return window_ && window_->windowState().testFlag(Qt::WindowMaximized);
}

QCoro::Task<bool> QtWindowService::isMinimized() {
    co_return window_ && window_->windowState().testFlag(Qt::WindowMinimized);
}

QCoro::Task<void> QtWindowService::leaveFullScreen() {
    if (window_) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
    }
    co_return;
}

QCoro::Task<void> QtWindowService::unmaximize() {
    if (window_) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    }
    co_return;
}

QCoro::Task<void> QtWindowService::restore() {
    if (window_) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    }
    co_return;
}

QCoro::Task<void> QtWindowService::setMinimumSize(int width, int height) {
    // Qt sizes are device-independent pixels: the display scale is applied by Qt.
    if (window_) {
        window_->setMinimumSize(width, height);
    }
    co_return;
}

QCoro::Task<void> QtWindowService::setSkipTaskbar(bool skip) {
    // Qt has no skip-taskbar switch of its own; tool windows are the ones left out.
    if (window_ && window_->windowFlags().testFlag(Qt::Tool) != skip) {
        const bool wasVisible = window_->isVisible();
        window_->setWindowFlag(Qt::Tool, skip);
        if (wasVisible) {
            window_->show();
        }
    }
    co_return;
}

QCoro::Task<void> QtWindowService::setTitle(QString title) {
    if (window_) {
        window_->setWindowTitle(title);
    }
    co_return;
}

QCoro::Task<void> QtWindowService::show(bool activate) {
    if (window_) {
        window_->show();
        if (activate) {
            window_->raise();
            window_->activateWindow();
        }
    }
    co_return;
}

QCoro::Task<void> QtWindowService::focus() {
    if (window_) {
        window_->activateWindow();
        window_->setFocus(Qt::ActiveWindowFocusReason);
    }
    co_return;
}

QCoro::Task<void> QtWindowService::setPreventClose(bool prevent) {
    if (window_) {
        closeGuard_->prevent = prevent;
    }
    co_return;
}

} // namespace quelbo
