#pragma once

#include <QColor>
#include <QPalette>

namespace quelbo::style {

// The fixed colours of the window; none is derived from a user setting.
inline const QColor kPrimary{0x19, 0x76, 0xD2};        // #1976D2
inline const QColor kFloatingButton{0x19, 0x76, 0xD2}; // #1976D2
inline const QColor kVerdictRed{0xF4, 0x43, 0x36};     // #F44336
inline const QColor kVerdictBlue{0x21, 0x96, 0xF3};    // #2196F3
inline const QColor kVerdictGreen{0x4C, 0xAF, 0x50};   // #4CAF50

// The frame of a card: a thin grey line, darker on the dark theme.
inline const QColor kCardBorderLight{0xD8, 0xD8, 0xD8}; // #D8D8D8
inline const QColor kCardBorderDark{0x47, 0x47, 0x47};  // #474747

// Plain texts are 13 pixels unless they set their own size.
inline constexpr int kBodyTextPixelSize = 13;

// The colour of ordinary body text in the current theme.
inline QColor bodyTextColor(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

// The dark theme paints dark windows; the light one light windows.
inline bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace quelbo::style
