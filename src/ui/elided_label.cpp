#include "ui/elided_label.h"

#include "ui/style.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quelbo {

QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    if (maxLines < 1) {
        return lines;
    }
    const QFontMetrics metrics(font);
    width = std::max(width, 1);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int consumed = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (static_cast<int>(lines.size()) == maxLines - 1) {
                // The last line that may be shown takes the rest, cut to fit.
                const QString rest = paragraph.mid(consumed);
                const bool more = p + 1 < paragraphs.size();
                QString last = metrics.elidedText(rest, Qt::ElideRight, width);
                if (more && last == rest) {
                    // Whole, but further lines follow: mark the cut anyway.
                    last = metrics.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, width);
                    if (!last.endsWith(QStringLiteral("…"))) {
                        last += QStringLiteral("…");
                    }
                }
                lines << last;
                layout.endLayout();
                return lines;
            }
            QString shown = paragraph.mid(line.textStart(), line.textLength());
            while (!shown.isEmpty() && shown.back().isSpace()) {
                shown.chop(1); // the blank the line was broken at
            }
            lines << shown;
            consumed = line.textStart() + line.textLength();
        }
        layout.endLayout();
    }
    return lines;
}

int naturalTextWidth(const QString& text, const QFont& font) {
    qreal widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line is measured only once it has a width; without wrapping any will do.
            line.setLineWidth(1e6);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return static_cast<int>(std::ceil(widest));
}

int TextMeasurements::naturalWidth(const QString& text, const QFont& font) {
    if (!naturalWidth_) {
        naturalWidth_ = naturalTextWidth(text, font);
    }
    return *naturalWidth_;
}

// The lines of a text whose every paragraph fits the width, as elidedLines() would break them,
// without laying the text out again: each paragraph is one line. Empty when a paragraph does not
// fit or there are more paragraphs than lines, which only a layout can cut.
static QStringList unbrokenLines(const QString& text, int naturalWidth, int width, int maxLines) {
    if (naturalWidth > std::max(width, 1)) {
        return {};
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > maxLines) {
        return {};
    }
    // The last line that may be shown is kept whole; the others lose the blanks at their end,
    // like a line broken at a blank.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        while (i != maxLines - 1 && !lines[i].isEmpty() && lines[i].back().isSpace()) {
            lines[i].chop(1);
        }
    }
    return lines;
}

QStringList TextMeasurements::lines(const QString& text, const QFont& font, int width,
                                    int maxLines) {
    for (const Layout& layout : layouts_) {
        if (layout.width == width && layout.maxLines == maxLines) {
            return layout.lines;
        }
    }
    constexpr std::size_t kKept = 4;
    if (layouts_.size() == kKept) {
        layouts_.erase(layouts_.begin());
    }
    // Most texts of the window fit their width: their lines follow from the natural width,
    // which is measured once, without shaping the text again for every width.
    QStringList lines = unbrokenLines(text, naturalWidth(text, font), width, maxLines);
    if (lines.isEmpty()) {
        lines = elidedLines(text, font, width, maxLines);
    }
    layouts_.push_back({width, maxLines, std::move(lines)});
    return layouts_.back().lines;
}

void TextMeasurements::forget() {
    naturalWidth_.reset();
    layouts_.clear();
}

ElidedLabel::ElidedLabel(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    QFont f = font();
    f.setPixelSize(style::kBodyTextPixelSize);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setText(QString text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    measurements_.forget();
    updateGeometry();
    update();
}

void ElidedLabel::setMaxLines(int lines) {
    maxLines_ = std::max(lines, 1);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(maxLines_ > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ElidedLabel::setColor(QColor color) {
    color_ = color;
    update();
}

QColor ElidedLabel::shownColor() const {
    return color_.isValid() ? color_ : style::bodyTextColor(palette());
}

QStringList ElidedLabel::shownLines() const {
    return measurements_.lines(text_, font(), contentsRect().width(), maxLines_);
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const int widest = measurements_.naturalWidth(text_, font());
    const int lineCount =
        std::clamp(static_cast<int>(text_.count(QLatin1Char('\n'))) + 1, 1, maxLines_);
    const QMargins m = contentsMargins();
    return {widest + m.left() + m.right() + 1,
            lineCount * metrics.lineSpacing() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins m = contentsMargins();
    return {metrics.horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
            metrics.lineSpacing() + m.top() + m.bottom()};
}

int ElidedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const auto lines =
        measurements_.lines(text_, font(), width - m.left() - m.right(), maxLines_).size();
    return static_cast<int>(std::max<qsizetype>(lines, 1)) * QFontMetrics(font()).lineSpacing() +
           m.top() + m.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(shownColor());
    const QRect area = contentsRect();
    const QStringList lines = shownLines();
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const int blockHeight = static_cast<int>(lines.size()) * lineHeight;
    int y = area.top();
    if (alignment_ & Qt::AlignVCenter) {
        y += std::max(0, (area.height() - blockHeight) / 2);
    } else if (alignment_ & Qt::AlignBottom) {
        y += std::max(0, area.height() - blockHeight);
    }
    const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight),
                         horizontal | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        measurements_.forget();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace quelbo
