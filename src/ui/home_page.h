#pragma once

#include "ui/ui_services.h"

#include <QWidget>

#include <array>

class QStackedWidget;
class QTabBar;

namespace quelbo {

class DetectionPage;

// The window's content: the tab bar "硬件概览" / "详细配置" over the page area. A tab's page is
// created the first time the tab is shown and then kept, so switching tabs neither drops a
// finished result nor stops a running detection.
class HomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 40;

    // Creates the first tab's page at once.
    explicit HomePage(UiServices services, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return tabBar_; }
    // The page of the tab (0 overview, 1 detail), nullptr until the tab was first shown.
    DetectionPage* page(int index) const;

private:
    void showTab(int index);

    UiServices services_;
    QTabBar* tabBar_;
    QStackedWidget* pageArea_;
    std::array<DetectionPage*, 2> pages_{};
};

} // namespace quelbo
