#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QFont;

namespace quelbo {

// Lays the text out in lines of at most this width, word-wrapped (and wrapped anywhere when a
// word is too long), keeping at most maxLines lines; when text is left over, the last line is
// cut with an ellipsis. Line breaks in the text are kept.
QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines);

// The width elidedLines needs to keep each line of the text whole: the widest line as the
// text layout measures it, rounded up. Font metrics round each glyph and may come out short.
int naturalTextWidth(const QString& text, const QFont& font);

// The measurements of one widget's text, kept: layouts ask a widget for its size again and again
// with the same font and width, and each answer lays the text out anew, which is most of the
// cost of building a page of cards. The owner calls forget() when its text or font changes.
class TextMeasurements {
public:
    int naturalWidth(const QString& text, const QFont& font);
    QStringList lines(const QString& text, const QFont& font, int width, int maxLines);
    void forget();

private:
    struct Layout {
        int width;
        int maxLines;
        QStringList lines;
    };
    std::optional<int> naturalWidth_;
    // The last few widths asked for, newest last.
    std::vector<Layout> layouts_;
};

// A text that shows at most maxLines lines and cuts what does not fit with an ellipsis, as
// every plain text of the window does (one line unless told otherwise). The full text stays
// available through text().
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(QString text = {}, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(QString text);
    // Lines shown before the ellipsis; at least one.
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }
    void setAlignment(Qt::Alignment alignment);
    // The text colour; invalid means the theme's body text colour.
    void setColor(QColor color);
    // The colour the text is drawn in now.
    QColor shownColor() const;

    // What is drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    mutable TextMeasurements measurements_;
    int maxLines_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color_;
};

} // namespace quelbo
