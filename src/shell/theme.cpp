#include "shell/theme.h"

#include "ui/style.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

namespace quelbo {

QFont themeFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC"), QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("PingFang SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(style::kBodyTextPixelSize);
    return font;
}

namespace {

// Each role's colour in the light and in the dark palette.
struct RoleColours {
    QPalette::ColorRole role;
    QColor light;
    QColor dark;
};

} // namespace

QPalette themePalette(bool dark) {
    QPalette palette;
    const QColor primary = style::kPrimary;
    const QColor lightText(0, 0, 0, 0xDD);
    const QColor darkText(Qt::white);
    const RoleColours roles[] = {
        {QPalette::Window, QColor(0xFA, 0xFA, 0xFA), QColor(0x30, 0x30, 0x30)},
        {QPalette::WindowText, lightText, darkText},
        {QPalette::Base, Qt::white, QColor(0x42, 0x42, 0x42)},
        {QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5), QColor(0x38, 0x38, 0x38)},
        {QPalette::Text, lightText, darkText},
        {QPalette::Button, QColor(0xE0, 0xE0, 0xE0), QColor(0x42, 0x42, 0x42)},
        {QPalette::ButtonText, lightText, darkText},
        {QPalette::BrightText, QColor(0xD3, 0x2F, 0x2F), QColor(0xFF, 0x52, 0x52)},
        {QPalette::ToolTipBase, QColor(0x61, 0x61, 0x61), QColor(0x61, 0x61, 0x61)},
        {QPalette::ToolTipText, Qt::white, Qt::white},
        {QPalette::Light, Qt::white, QColor(0x50, 0x50, 0x50)},
        {QPalette::Midlight, QColor(0xEE, 0xEE, 0xEE), QColor(0x48, 0x48, 0x48)},
        {QPalette::Mid, QColor(0xBD, 0xBD, 0xBD), QColor(0x3A, 0x3A, 0x3A)},
        {QPalette::Dark, QColor(0x9E, 0x9E, 0x9E), QColor(0x20, 0x20, 0x20)},
        {QPalette::Shadow, QColor(0x75, 0x75, 0x75), QColor(0x10, 0x10, 0x10)},
    };
    for (const RoleColours& colours : roles) {
        palette.setColor(colours.role, dark ? colours.dark : colours.light);
    }
    const QColor disabledText = dark ? QColor(255, 255, 255, 0x61) : QColor(0, 0, 0, 0x61);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, primary);
    palette.setColor(QPalette::LinkVisited, primary.darker(120));
    return palette;
}

void applyTheme(QApplication& app, bool dark) {
    // The classic style: the same look on every system.
    if (app.style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    QApplication::setFont(themeFont());
    QApplication::setPalette(themePalette(dark));
}

ThemeFollower::ThemeFollower(QApplication& app, DarkSetting prefersDark)
    : QObject(&app), app_(app), prefersDark_(std::move(prefersDark)),
      // Taken before our own palette replaces it: a platform theme that paints dark windows
      // hands out a dark window colour.
      fallbackDark_(QApplication::palette().color(QPalette::Window).lightness() < 128) {
    const std::optional<bool> setting = prefersDark_ ? prefersDark_() : std::nullopt;
    dark_ = setting.value_or(fallbackDark_);
    applyTheme(app_, dark_);
    app_.installEventFilter(this);
}

void ThemeFollower::refresh() {
    const std::optional<bool> setting = prefersDark_ ? prefersDark_() : std::nullopt;
    const bool dark = setting.value_or(dark_);
    if (dark != dark_) {
        dark_ = dark;
        applyTheme(app_, dark_);
    }
}

bool ThemeFollower::eventFilter(QObject* watched, QEvent* event) {
    // The platform sends ThemeChange to every window when the user switches between light and
    // dark (on Windows after the personalisation setting changed); one re-read is enough per
    // change, and refresh ignores the repeats.
    if (event->type() == QEvent::ThemeChange) {
        refresh();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelbo
