#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>

#include <functional>
#include <optional>

class QApplication;

namespace quelbo {

// The window's font: "Microsoft YaHei" at the body text size, falling back to the common
// CJK fonts of other systems so that Chinese texts never show as boxes.
QFont themeFont();

// The light or the dark palette. Both carry the primary colour #1976D2 as highlight and link.
QPalette themePalette(bool dark);

// Puts the Fusion style, the font and the palette on the application.
void applyTheme(QApplication& app, bool dark);

// Follows the system's light/dark setting: applies the matching theme now and again whenever
// the platform reports a theme change. The setting is read through prefersDark; when that has
// no answer the lightness of the palette the platform gave the application at start decides.
class ThemeFollower final : public QObject {
    Q_OBJECT
public:
    using DarkSetting = std::function<std::optional<bool>()>;

    ThemeFollower(QApplication& app, DarkSetting prefersDark);

    bool isDark() const { return dark_; }
    // Reads the setting again and switches the theme when it changed.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QApplication& app_;
    DarkSetting prefersDark_;
    bool fallbackDark_;
    bool dark_ = false;
};

} // namespace quelbo
