/*
 * Puts a tab bar above a stack of detection pages and keeps the two in step. The tab bar's
 * currentChanged signal drives showTab, which builds the page for an index on first use and then
 * brings it to the front. Tab index, slot in pages_ and kind of page are tied together, so the
 * order in which tabs are added matters.
 */
#include "ui/home_page.h"

#include "ui/detection_page.h"
#include "ui/style.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace quelbo {

namespace {

QString tabBarStyle() {
    const QColor selected = style::kPrimary;
    QColor unselected = style::kPrimary;
    unselected.setAlpha(100);
    // The border adds to the tab's height: 38 + 2 pixels fill the 40 pixel strip. Unselected tabs
    // carry it too, but transparent, so selecting a tab does not shift its text.
    return QStringLiteral("QTabBar { background: transparent; }"
                          "QTabBar::tab { height: %1px; padding: 0 15px; margin: 0;"
                          " border: none; border-bottom: 2px solid transparent;"
                          " background: transparent; color: rgba(%2, %3, %4, %5);"
                          " font-size: 14px; font-weight: 500; }"
                          "QTabBar::tab:selected { color: %6; border-bottom: 2px solid %6; }")
        .arg(HomePage::kTabBarHeight - 2)
        .arg(unselected.red())
        .arg(unselected.green())
        .arg(unselected.blue())
        .arg(unselected.alpha())
        .arg(selected.name());
}

} // namespace

HomePage::HomePage(UiServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), tabBar_(new QTabBar),
      pageArea_(new QStackedWidget) {
    setObjectName(QStringLiteral("homePage"));

    tabBar_->setObjectName(QStringLiteral("tabBar"));
    // Added first, this tab gets index 0, which showTab turns into the overview page.
    tabBar_->addTab(QStringLiteral("硬件概览"));
    tabBar_->addTab(QStringLiteral("详细配置"));
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(false);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setElideMode(Qt::ElideNone);
    tabBar_->setStyleSheet(tabBarStyle());

    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("tabStrip"));
    strip->setFixedHeight(kTabBarHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(tabBar_, 0, Qt::AlignLeft | Qt::AlignBottom);
    stripLayout->addStretch(1);

    pageArea_->setObjectName(QStringLiteral("pageArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(pageArea_, 1);

    connect(tabBar_, &QTabBar::currentChanged, this, &HomePage::showTab);
    // The first addTab made tab 0 current before the signal was connected, so its page has to be
    // requested here.
    showTab(tabBar_->currentIndex());
}

DetectionPage* HomePage::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index] : nullptr;
}

void HomePage::showTab(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        return;
    }
    if (!pages_[index]) {
        // The page takes its services by value, so services_ stays usable for the other tab. The
        // page starts without a parent; addWidget makes it a child of the stack, which then owns
        // it.
        pages_[index] = new DetectionPage(index == 0, services_);
        pageArea_->addWidget(pages_[index]);
    }
    pageArea_->setCurrentWidget(pages_[index]);
}

} // namespace quelbo
