/*
 * Draws a value as wrapped, underlined text and copies the whole of it when clicked, however much
 * of it is cut on screen. The height for a width and the painting take their lines from the same
 * measuring member, so the layout reserves what the painting needs. A left press followed by a
 * left release inside the widget starts a coroutine with its own copies of the strings, which
 * writes to the clipboard and then reports success on the message bar.
 */
#include "ui/copyable_text.h"

#include "platform/clipboard.h"
#include "platform/diagnostics.h"
#include "ui/elided_label.h"
#include "ui/message_bar.h"
#include "ui/style.h"

#include <QCoroTask>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace quelbo {

namespace {

// The gap between the text's bottom edge and the underline, and the line's thickness.
constexpr int kUnderlineGap = 1;
constexpr int kUnderlineWidth = 1;

} // namespace

// Holds no widget across the wait: the card or page may be gone when the clipboard answers.
QCoro::Task<void> copyToClipboard(Clipboard& clipboard, DiagnosticLog& diagnostics,
                                  QPointer<MessageBar> messageBar, QString text, QString message) {
    // A throw and a plain false are both failures: each leaves a log line and returns early, so
    // the bar never announces a copy that did not happen.
    bool copied = false;
    try {
        copied = co_await clipboard.setText(text);
    } catch (const std::exception& e) {
        diagnostics.write("复制到剪贴板失败: ", e.what());
        co_return;
    }
    if (!copied) {
        diagnostics.write("复制到剪贴板失败: ", "剪贴板未接受文本");
        co_return;
    }
    // Tested after the wait, because the bar can be destroyed during it and the QPointer then
    // reads as null.
    if (messageBar) {
        messageBar->showMessage(message);
    }
}

QString copiedMessage(const QString& value) {
    return value + QStringLiteral("\n文本已复制到剪贴板");
}

CopyableText::CopyableText(QString value, Clipboard& clipboard, DiagnosticLog& diagnostics,
                           MessageBar* messageBar, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), clipboard_(clipboard), diagnostics_(diagnostics),
      messageBar_(messageBar) {
    setObjectName(QStringLiteral("copyableText"));
    QFont f = font();
    f.setPixelSize(style::kBodyTextPixelSize);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setToolTip(value_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Agrees with the hasHeightForWidth() override: the height depends on how the value wraps at
    // the width given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList CopyableText::shownLines() const {
    // Never more lines than the height given holds, so the last one shown carries the ellipsis.
    const int room =
        (height() - kUnderlineGap - kUnderlineWidth) / QFontMetrics(font()).lineSpacing();
    // With a line spacing of 20, a height of 42 leaves 40 for text and gives two lines, while 41
    // gives one. The lower bound keeps one line even before the widget has a height.
    return measurements_.lines(value_, font(), width(), std::clamp(room, 1, kMaxLines));
}

// The inverse of the division in shownLines(): two lines at a spacing of 20 need 42 pixels. An
// empty list still counts as one line.
int CopyableText::textHeight(int lines) const {
    return std::max(lines, 1) * QFontMetrics(font()).lineSpacing() + kUnderlineGap +
           kUnderlineWidth;
}

QSize CopyableText::sizeHint() const {
    const int width = measurements_.naturalWidth(value_, font()) + 1;
    return {width, textHeight(1)};
}

QSize CopyableText::minimumSizeHint() const {
    // Room for the ellipsis alone, so a long value does not force its row to be wide.
    return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")), textHeight(1)};
}

// Wraps against kMaxLines, not shownLines(), which depends on the current height and would feed
// that height back into the layout.
int CopyableText::heightForWidth(int width) const {
    return textHeight(
        static_cast<int>(measurements_.lines(value_, font(), width, kMaxLines).size()));
}

void CopyableText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Earlier measurements belong to the old font; the layout must then ask for sizes again.
        measurements_.forget();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void CopyableText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = style::bodyTextColor(palette());
    const QFontMetrics metrics(font());
    const QStringList lines = shownLines();
    int y = 0;
    int widest = 0;
    painter.setPen(color);
    for (const QString& line : lines) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        widest = std::max(widest, metrics.horizontalAdvance(line));
        y += metrics.lineSpacing();
    }
    // The underline marks the value as clickable; it spans the text, not the whole row.
    const int lineY = y + kUnderlineGap;
    // At least 8 pixels, so a very short or empty value still shows a mark, and never wider than
    // the widget.
    painter.fillRect(QRect(0, lineY, std::min(std::max(widest, 8), width()), kUnderlineWidth),
                     color);
}

void CopyableText::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CopyableText::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the widget before letting go cancels the copy, as does pressing with another
    // button.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        // Runs on by itself; nothing here waits for the clipboard.
        copyToClipboard(clipboard_, diagnostics_, messageBar_, value_, copiedMessage(value_));
    }
}

} // namespace quelbo
