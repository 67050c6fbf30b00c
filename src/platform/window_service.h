#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

class QWidget;

namespace quelbo {

// The window manager's view of the one main window. Every operation completes once the
// platform has carried it out; the window preparation at start-up is written against this
// interface so that its order and outcome can be checked without a real window.
class WindowService {
public:
    virtual ~WindowService() = default;

    // May be called more than once.
    virtual QCoro::Task<void> initialise() = 0;
    // Completes when the native window exists and can be configured.
    virtual QCoro::Task<void> waitUntilReadyToShow() = 0;
    // The normal title bar; windowButtonsVisible shows minimise, maximise and close.
    virtual QCoro::Task<void> setNormalTitleBar(bool windowButtonsVisible) = 0;

    virtual QCoro::Task<bool> isFullScreen() = 0;
    virtual QCoro::Task<bool> isMaximized() = 0;
    virtual QCoro::Task<bool> isMinimized() = 0;
    // Afterwards the window keeps the size it had.
    virtual QCoro::Task<void> leaveFullScreen() = 0;
    virtual QCoro::Task<void> unmaximize() = 0;
    // Brings a minimised window back.
    virtual QCoro::Task<void> restore() = 0;

    // In logical pixels; the platform scales them with the display's pixel ratio.
    virtual QCoro::Task<void> setMinimumSize(int width, int height) = 0;
    virtual QCoro::Task<void> setSkipTaskbar(bool skip) = 0;
    virtual QCoro::Task<void> setTitle(QString title) = 0;
    // activate: shown as the active window, not behind others.
    virtual QCoro::Task<void> show(bool activate) = 0;
    virtual QCoro::Task<void> focus() = 0;
    // When true, closing the window is refused; when false, closing ends the program at once.
    virtual QCoro::Task<void> setPreventClose(bool prevent) = 0;
};

// The window service on a Qt top-level widget. The widget is borrowed; once it is gone every
// operation does nothing and every query answers false.
class QtWindowService final : public WindowService {
public:
    explicit QtWindowService(QWidget& window);
    ~QtWindowService() override;

    QCoro::Task<void> initialise() override;
    QCoro::Task<void> waitUntilReadyToShow() override;
    QCoro::Task<void> setNormalTitleBar(bool windowButtonsVisible) override;
    QCoro::Task<bool> isFullScreen() override;
    QCoro::Task<bool> isMaximized() override;
    QCoro::Task<bool> isMinimized() override;
    QCoro::Task<void> leaveFullScreen() override;
    QCoro::Task<void> unmaximize() override;
    QCoro::Task<void> restore() override;
    QCoro::Task<void> setMinimumSize(int width, int height) override;
    QCoro::Task<void> setSkipTaskbar(bool skip) override;
    QCoro::Task<void> setTitle(QString title) override;
    QCoro::Task<void> show(bool activate) override;
    QCoro::Task<void> focus() override;
    QCoro::Task<void> setPreventClose(bool prevent) override;

private:
    class CloseGuard;

    QPointer<QWidget> window_;
    CloseGuard* closeGuard_ = nullptr;
};

} // namespace quelbo
