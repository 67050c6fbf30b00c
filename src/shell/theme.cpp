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

// The colours that differ between the light and the dark palette.
struct PaletteColours {
    QColor text;
    QColor disabledText;
    QColor window;
    QColor base;
    QColor alternateBase;
    QColor button;
    QColor brightText;
    QColor toolTipText;
    QColor light;
    QColor midlight;
    QColor mid;
    QColor dark;
    QColor shadow;
};

PaletteColours paletteColours(bool dark) {
    if (dark) {
        return {.text = Qt::white,
                .disabledText = QColor(255, 255, 255, 0x61),
                .window = QColor(0x30, 0x30, 0x30),
                .base = QColor(0x42, 0x42, 0x42),
                .alternateBase = QColor(0x38, 0x38, 0x38),
                .button = QColor(0x42, 0x42, 0x42),
                .brightText = QColor(0xFF, 0x52, 0x52),
                .toolTipText = Qt::white,
                .light = QColor(0x50, 0x50, 0x50),
                .midlight = QColor(0x48, 0x48, 0x48),
                .mid = QColor(0x3A, 0x3A, 0x3A),
                .dark = QColor(0x20, 0x20, 0x20),
                .shadow = QColor(0x10, 0x10, 0x10)};
    }
    return {.text = QColor(0, 0, 0, 0xDD),
            .disabledText = QColor(0, 0, 0, 0x61),
            .window = QColor(0xFA, 0xFA, 0xFA),
            .base = Qt::white,
            .alternateBase = QColor(0xF5, 0xF5, 0xF5),
            .button = QColor(0xE0, 0xE0, 0xE0),
            .brightText = QColor(0xD3, 0x2F, 0x2F),
            .toolTipText = Qt::white,
            .light = Qt::white,
            .midlight = QColor(0xEE, 0xEE, 0xEE),
            .mid = QColor(0xBD, 0xBD, 0xBD),
            .dark = QColor(0x9E, 0x9E, 0x9E),
            .shadow = QColor(0x75, 0x75, 0x75)};
}

} // namespace

QPalette themePalette(bool dark) {
    QPalette palette;
    const QColor primary = style::kPrimary;
    const PaletteColours colours = paletteColours(dark);
    palette.setColor(QPalette::Window, colours.window);
    palette.setColor(QPalette::WindowText, colours.text);
    palette.setColor(QPalette::Base, colours.base);
    palette.setColor(QPalette::AlternateBase, colours.alternateBase);
    palette.setColor(QPalette::Text, colours.text);
    palette.setColor(QPalette::Button, colours.button);
    palette.setColor(QPalette::ButtonText, colours.text);
    palette.setColor(QPalette::BrightText, colours.brightText);
    palette.setColor(QPalette::ToolTipBase, QColor(0x61, 0x61, 0x61));
    palette.setColor(QPalette::ToolTipText, colours.toolTipText);
    palette.setColor(QPalette::PlaceholderText, colours.disabledText);
    palette.setColor(QPalette::Light, colours.light);
    palette.setColor(QPalette::Midlight, colours.midlight);
    palette.setColor(QPalette::Mid, colours.mid);
    palette.setColor(QPalette::Dark, colours.dark);
    palette.setColor(QPalette::Shadow, colours.shadow);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colours.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, colours.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colours.disabledText);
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
