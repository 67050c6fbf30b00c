/*
 * Works through a queue of messages, driven by a single-shot timer. showMessage starts the cycle
 * when the bar is idle; after that each timeout calls showNext, which shows the next message and
 * restarts the timer, or hides the bar once the queue is empty. With the default 2000 ms, three
 * messages queued together appear at about 0, 2 and 4 seconds, and the bar hides at 6.
 */
#include "ui/message_bar.h"

#include "ui/elided_label.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quelbo {

MessageBar::MessageBar(QWidget* parent, std::chrono::milliseconds displayTime)
    : QWidget(parent), timer_(new QTimer(this)), firstLine_(new ElidedLabel({}, this)),
      otherLines_(new ElidedLabel({}, this)) {
    setObjectName(QStringLiteral("messageBar"));
    firstLine_->setObjectName(QStringLiteral("messageFirstLine"));
    otherLines_->setObjectName(QStringLiteral("messageOtherLines"));
    // A value can be long (EDID); two lines of it are enough to recognise it.
    firstLine_->setMaxLines(2);
    otherLines_->setMaxLines(3);
    applyColors();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(2);
    layout->addWidget(firstLine_);
    layout->addWidget(otherLines_);

    timer_->setSingleShot(true);
    timer_->setInterval(displayTime);
    connect(timer_, &QTimer::timeout, this, &MessageBar::showNext);

    // Clicks pass through to the content the bar covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    if (parent) {
        parent->installEventFilter(this);
    }
}

void MessageBar::showMessage(const QString& message) {
    queue_.push_back(message);
    // A running timer means a message is still on display; its timeout will fetch this one.
    if (!timer_->isActive()) {
        showNext();
    }
}

void MessageBar::showNext() {
    if (queue_.empty()) {
        current_.clear();
        hide();
        return;
    }
    current_ = queue_.front();
    queue_.pop_front();
    const qsizetype lineBreak = current_.indexOf(QLatin1Char('\n'));
    // The text before the first line break goes to the upper label and the rest to the lower:
    // "A\nB\nC" becomes "A" and "B\nC". Without a break the lower label is hidden, so the layout
    // reserves no room for it.
    firstLine_->setText(lineBreak < 0 ? current_ : current_.left(lineBreak));
    otherLines_->setText(lineBreak < 0 ? QString() : current_.mid(lineBreak + 1));
    otherLines_->setVisible(lineBreak >= 0);
    placeAtBottom();
    show();
    raise();
    timer_->start();
}

void MessageBar::placeAtBottom() {
    QWidget* host = parentWidget();
    if (!host) {
        return;
    }
    // The labels wrap, so the bar's height depends on the host's width; the size hint steps in
    // when the layout gives no positive height.
    const int height = layout()->heightForWidth(host->width());
    const int barHeight = height > 0 ? height : sizeHint().height();
    setGeometry(0, host->height() - barHeight, host->width(), barHeight);
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    // A hidden bar needs no update, since showNext places it again before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        placeAtBottom();
    }
    return QWidget::eventFilter(watched, event);
}

bool MessageBar::darkTheme() const {
    return palette().color(QPalette::Window).lightness() < 128;
}

void MessageBar::applyColors() {
    // Dark on a light window, light on a dark one, so the bar always stands out.
    const QColor text = darkTheme() ? QColor(0, 0, 0, 0xDD) : QColor(Qt::white);
    firstLine_->setColor(text);
    otherLines_->setColor(text);
}

void MessageBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
    QWidget::changeEvent(event);
}

void MessageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), darkTheme() ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x32, 0x32, 0x32));
}

} // namespace quelbo
