#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QFont;

namespace quelbo {

// Lays the text out in lines of at most this width, word-wrapped (and wrapped anywhere when a
// word is too long), keeping at most maxLines lines; when text is left over, the last line is
// cut with an ellipsis. Line breaks in the text are kept.
QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines);

// The width elidedLines needs to keep each line of the text whole: the widest line as the
// text layout measures it, rounded up. Font metrics round each glyph and may come out short.
int naturalTextWidth(const QString& text, const QFont& font);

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
    int maxLines_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color_;
};

} // namespace quelbo
