#include "ui/category_card.h"

#include "ui/style.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quelbo {

namespace {

// A card's content narrower than the card is stretched to its width; wider content keeps its
// natural width and a scroll bar appears under it. The area is always exactly as tall as the
// content at the width it gets, plus that scroll bar, so nothing is cut at the bottom and the
// page, not the card, scrolls vertically.
class SidewaysScrollArea final : public QScrollArea {
public:
    explicit SidewaysScrollArea(QWidget* content) {
        setObjectName(QStringLiteral("cardScroller"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(content);
        // setWidget turns the content's fill on; the page is meant to show through.
        content->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override {
        const QWidget* content = widget();
        const int natural = contentMinimumWidth();
        const int laidOut = std::max(width, natural);
        int height = content->hasHeightForWidth() ? content->heightForWidth(laidOut)
                                                  : content->sizeHint().height();
        if (natural > width) {
            height += horizontalScrollBar()->sizeHint().height();
        }
        return height;
    }

    QSize sizeHint() const override {
        const int width = std::max(widget()->sizeHint().width(), contentMinimumWidth());
        return {width, heightForWidth(width)};
    }

    QSize minimumSizeHint() const override {
        // Narrow: the card may be as narrow as the window; its content then scrolls.
        const int width = horizontalScrollBar()->sizeHint().height() * 3;
        return {width, heightForWidth(width)};
    }

private:
    int contentMinimumWidth() const {
        const QWidget* content = widget();
        return std::max(content->minimumSizeHint().width(), content->minimumWidth());
    }
};

} // namespace

CategoryCard::CategoryCard(QWidget* content, Overflow overflow, QWidget* parent)
    : QWidget(parent), content_(content) {
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    if (overflow == Overflow::Sideways) {
        scroller_ = new SidewaysScrollArea(content_);
        layout->addWidget(scroller_);
    } else {
        layout->addWidget(content_);
    }
    content_->setAutoFillBackground(false);
}

QColor CategoryCard::borderColor() const {
    return style::isDarkPalette(palette()) ? style::kCardBorderDark : style::kCardBorderLight;
}

void CategoryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(borderColor(), kBorderWidth);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kBorderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius,
                            kRadius);
}

void CategoryCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

CardText::CardText(QString text, QColor color, int maxWidth, int maxLines, QWidget* parent)
    : ElidedLabel(std::move(text), parent), maxWidth_(maxWidth) {
    setColor(color);
    setMaxLines(maxLines);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(maxLines > 1);
    setSizePolicy(policy);
}

QSize CardText::sizeHint() const {
    const int natural = ElidedLabel::sizeHint().width();
    const int width = maxWidth_ > 0 ? std::min(natural, maxWidth_) : natural;
    return {width, heightForWidth(width)};
}

QSize CardText::minimumSizeHint() const {
    return sizeHint();
}

} // namespace quelbo
