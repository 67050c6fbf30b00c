#pragma once

#include "ui/elided_label.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace quelbo {

class Clipboard;
class DiagnosticLog;
class FolderPicker;
class MessageBar;

// What the clickable values of a card need: the clipboard and the log for a failed copy (both
// borrowed, they outlive the card) and the window's message bar (may go first).
struct CardServices {
    Clipboard& clipboard;
    // Where "保存 EFI 配置…" asks for its folder.
    FolderPicker& folders;
    DiagnosticLog& diagnostics;
    QPointer<MessageBar> messageBar;
};

// The frame of every card and of the BIOS settings panel: a thin rounded border in the theme's
// card border colour, 10 units of padding and no fill, so the page shows through. The border
// follows the theme when the system switches between light and dark.
class CategoryCard : public QWidget {
    Q_OBJECT
public:
    // How content wider or taller than the card is reached.
    enum class Overflow {
        // The content keeps its natural width and scrolls sideways inside the card; the card is
        // as tall as the content (plus the scroll bar when one is needed).
        Sideways,
        // The content wraps to the card's width and the card grows downwards as far as the
        // content needs; the page's list scrolls it vertically.
        Wrap,
    };

    static constexpr int kPadding = 10;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kBorderWidth = 0.5;

    // Takes ownership of content.
    CategoryCard(QWidget* content, Overflow overflow, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The sideways scroller around the content; nullptr for wrapping content.
    QScrollArea* scroller() const { return scroller_; }
    // The border colour of the current theme.
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* content_;
    QScrollArea* scroller_ = nullptr;
};

// A text of a card. It is never cut to fit: a card scrolls sideways instead. With a maxWidth
// it wraps within that width (up to maxLines lines, the last cut with an ellipsis); without one
// it is as wide as its longest line.
class CardText : public ElidedLabel {
    Q_OBJECT
public:
    explicit CardText(QString text, QColor color = {}, int maxWidth = 0, int maxLines = 1,
                      QWidget* parent = nullptr);

    int maxWidth() const { return maxWidth_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int maxWidth_;
};

} // namespace quelbo
