/*
 * Paints a spinning arc driven by an endlessly looping animation. Each animation step stores its
 * value in phase_ and asks for a repaint, and paintEvent derives the arc from phase_ alone. Show
 * and hide events start and stop the animation.
 */
#include "ui/busy_indicator.h"

#include "ui/style.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace quelbo {

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent), animation_(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1400);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toReal();
        update();
    });
}

bool BusyIndicator::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void BusyIndicator::showEvent(QShowEvent* event) {
    animation_->start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    // No frames for an indicator nobody sees.
    animation_->stop();
    QWidget::hideEvent(event);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 4;
    // The pen is centred on the outline, so the inset keeps the stroke inside the widget: 36 by 36
    // leaves a circle 28 across.
    const QRectF circle = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QPen pen(style::kPrimary, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The arc turns once per cycle while its length swells and shrinks, as the usual
    // material indicator does.
    const qreal turn = phase_ * 360.0;
    // The cosine eases the length from 30 degrees at phase 0 to 270 at 0.5 and back to 30 at 1.
    const qreal span = 30.0 + 240.0 * (0.5 - 0.5 * std::cos(phase_ * 2.0 * std::numbers::pi));
    const int start = static_cast<int>((90.0 - turn * 1.5) * 16);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise when positive; the negative
    // span sweeps clockwise.
    painter.drawArc(circle, start, static_cast<int>(-span * 16));
}

} // namespace quelbo
