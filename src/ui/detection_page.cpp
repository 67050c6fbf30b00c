#include "ui/detection_page.h"

#include "detection/hardware_info_service.h"
#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "model/categories.h"
#include "platform/clipboard.h"
#include "platform/diagnostics.h"
#include "presentation/forum_summary.h"
#include "ui/busy_indicator.h"
#include "ui/card_list.h"
#include "ui/copyable_text.h"
#include "ui/elided_label.h"
#include "ui/message_bar.h"
#include "ui/style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <QCoroTask>

#include <cmath>
#include <exception>
#include <numbers>

namespace quelbo {

namespace {

constexpr int kButtonMargin = 16;
constexpr int kButtonHeight = 48;
constexpr int kButtonGap = 12;

// A white circular arrow, drawn here so that no icon theme is needed.
QIcon refreshIcon(qreal devicePixelRatio) {
    constexpr int size = 24;
    // Sized in physical pixels, 36 by 36 at a ratio of 1.5, while the drawing below keeps to 24
    // logical units; this keeps the icon sharp on scaled screens.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF circle(5, 5, 14, 14);
    // An open circle from the top right round to the right, leaving a gap for the head.
    constexpr qreal startDegrees = 60;
    constexpr qreal spanDegrees = 290;
    // drawArc() counts in sixteenths of a degree, so 60 becomes 960 and 290 becomes 4640. The arc
    // runs from 60 to 350 degrees and leaves 70 open.
    painter.drawArc(circle, static_cast<int>(startDegrees * 16),
                    static_cast<int>(spanDegrees * 16));
    // Arrow head at the start of the arc, pointing along it (counter-clockwise is the arc's
    // direction in Qt's angles).
    const qreal angle = startDegrees * std::numbers::pi / 180.0;
    const QPointF centre = circle.center();
    const qreal radius = circle.width() / 2;
    // The sine is subtracted because y grows downwards on screen. With centre (12, 12) and radius
    // 7, 60 degrees gives about (15.5, 5.9).
    const QPointF tip(centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle));
    QPainterPath head;
    head.moveTo(tip + QPointF(4.2, -0.8));
    head.lineTo(tip + QPointF(-0.6, -4.6));
    head.lineTo(tip + QPointF(-0.2, 2.6));
    head.closeSubpath();
    // Without this the 2.2 wide pen would also outline the head and thicken it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(head);
    painter.end();
    return QIcon(pixmap);
}

// A floating button at the bottom of the page: a pill in the floating-button colour.
QPushButton* floatingButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(kButtonHeight);
    // arg() fills the lowest-numbered marker left, so the calls must follow the order %1 to %6;
    // the repeated %5 is replaced everywhere by one call. The rules select by object name, which
    // therefore has to be the name set above. Half of the fixed height as radius makes the ends
    // round.
    button->setStyleSheet(
        QStringLiteral("QPushButton#%5 { background-color: %1; color: white;"
                       " border: none; border-radius: %2px; padding: 0 20px 0 14px;"
                       " font-size: 14px; font-weight: 500; }"
                       "QPushButton#%5:hover { background-color: %3; }"
                       "QPushButton#%5:pressed { background-color: %4; }"
                       "QPushButton#%5:disabled { background-color: %6; }")
            .arg(style::kFloatingButton.name())
            .arg(kButtonHeight / 2)
            .arg(style::kFloatingButton.lighter(110).name())
            .arg(style::kFloatingButton.darker(115).name())
            .arg(name)
            .arg(QColor(0xBD, 0xBD, 0xBD).name()));
    button->resize(button->sizeHint());
    return button;
}

// The area takes ownership of the content and resizes it to the viewport, which is why no
// horizontal scroll bar is needed.
QScrollArea* scrollingView(QWidget* content, const QString& name) {
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    // The page's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches this property on.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace

DetectionPage::DetectionPage(bool isOverview, UiServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)),
      session_(std::make_shared<TabSession>(
          std::string(isOverview ? kOverviewSnapshotKey : kDetailSnapshotKey))) {
    setObjectName(isOverview ? QStringLiteral("overviewPage") : QStringLiteral("detailPage"));

    views_ = new QStackedWidget(this);
    views_->setObjectName(QStringLiteral("pageViews"));
    // Both views are built before the first render(), which uses the layouts, labels and stack
    // they create.
    progressView_ = scrollingView(buildProgressView(), QStringLiteral("progressView"));
    cardsView_ = scrollingView(buildCardsView(), QStringLiteral("cardsView"));
    views_->addWidget(progressView_);
    views_->addWidget(cardsView_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(views_);

    redetectButton_ =
        floatingButton(QStringLiteral("重新检测"), QStringLiteral("redetectButton"), this);
    redetectButton_->setIcon(refreshIcon(devicePixelRatioF()));
    redetectButton_->setIconSize(QSize(24, 24));
    redetectButton_->resize(redetectButton_->sizeHint());
    connect(redetectButton_, &QPushButton::clicked, this, &DetectionPage::startRedetect);
    copySummaryButton_ =
        floatingButton(QStringLiteral("复制摘要"), QStringLiteral("copySummaryButton"), this);
    connect(copySummaryButton_, &QPushButton::clicked, this, &DetectionPage::startCopySummary);
    placeFloatingButtons();

    // Installed before the restore starts, so that a change made before its first wait is not
    // missed. It captures a bare page pointer, which is why the destructor clears it.
    session_->onChanged = [this] { render(); };
    // With the page as context object, Qt drops this connection when the page is destroyed.
    connect(&services_.hardware.statusFeed(), &StatusFeed::status, this,
            [this](const QString& text) {
                const std::string line = text.toStdString();
                services_.diagnostics.write(line);
                session_->appendStatusLine(line);
            });

    render();
    // Runs on by itself; the session, not this page, is what it holds across its waits.
    restoreOrDetect(session_, services_.hardware, services_.keeper, services_.preferences);
}

DetectionPage::~DetectionPage() {
    // A detection still running keeps the session; it must not call back into a page that is
    // gone.
    session_->onChanged = nullptr;
}

// Touches no widget itself: the page returns to the progress view through render(), once the
// session holds no snapshot.
void DetectionPage::startRedetect() {
    redetectReportingErrors(session_, services_.hardware, services_.keeper);
}

void DetectionPage::startCopySummary() {
    if (!shownSnapshot_ || !shownAssessment_) {
        return;
    }
    // Runs on by itself; nothing here waits for the clipboard.
    copyToClipboard(services_.clipboard, services_.diagnostics, services_.messageBar,
                    QString::fromStdString(
                        forumSummary(*shownSnapshot_, *shownAssessment_, services_.diagnostics)),
                    QStringLiteral("摘要已复制到剪贴板"));
}

bool DetectionPage::showsProgress() const {
    return views_->currentWidget() == progressView_;
}

QWidget* DetectionPage::buildProgressView() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("progressContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    // Together with the equal stretch at the end, this keeps the indicator and text vertically
    // centred.
    column->addStretch(1);

    indicator_ = new BusyIndicator(content);
    indicator_->setObjectName(QStringLiteral("busyIndicator"));
    column->addWidget(indicator_, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    auto* title = new ElidedLabel(QStringLiteral("正在检测硬件信息..."), content);
    title->setObjectName(QStringLiteral("progressText"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);

    statusBlock_ = new QWidget(content);
    statusBlock_->setObjectName(QStringLiteral("statusLines"));
    statusLayout_ = new QVBoxLayout(statusBlock_);
    statusLayout_->setContentsMargins(0, 20, 0, 0);
    statusLayout_->setSpacing(0);
    // Hidden until there is a line, so the block's 20 pixel top margin does not push the indicator
    // off centre.
    statusBlock_->hide();
    column->addWidget(statusBlock_, 0, Qt::AlignHCenter);

    column->addStretch(1);
    return content;
}

QWidget* DetectionPage::buildCardsView() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cardList"));
    cardLayout_ = new QVBoxLayout(content);
    // Room under the last card for the floating button, so that the list's end can be scrolled
    // out from under it.
    cardLayout_->setContentsMargins(10, 10, 10, 10 + kButtonHeight + kButtonMargin);
    cardLayout_->setSpacing(6);
    // Takes up the spare height so that a few cards stay at the top. Cards must be inserted before
    // this item; appending them would put them below the stretch.
    cardLayout_->addStretch(1);
    return content;
}

void DetectionPage::render() {
    const auto& snapshot = session_->snapshot();
    if (snapshot) {
        // Compares identity, not contents: a new detection with equal results still rebuilds the
        // cards, while a repeated notification for the same snapshot keeps them.
        if (snapshot != shownSnapshot_) {
            showCards(snapshot);
        }
        views_->setCurrentWidget(cardsView_);
        copySummaryButton_->setEnabled(true);
        return;
    }
    // Also forgets the shown snapshot, so the next one is built afresh and the summary has nothing
    // to copy meanwhile.
    removeCards();
    showStatusLines();
    views_->setCurrentWidget(progressView_);
    copySummaryButton_->setEnabled(false);
}

void DetectionPage::showStatusLines() {
    const auto& lines = session_->statusLines();
    if (lines.size() < statusLabels_.size()) {
        // A new detection began with an empty list.
        for (ElidedLabel* label : statusLabels_) {
            // Deleting a widget also takes it out of its parent and layout.
            delete label;
        }
        statusLabels_.clear();
    }
    for (std::size_t i = statusLabels_.size(); i < lines.size(); ++i) {
        auto* label = new ElidedLabel(QString::fromStdString(lines[i]), statusBlock_);
        label->setObjectName(QStringLiteral("statusLine"));
        statusLayout_->addWidget(label);
        statusLabels_.push_back(label);
    }
    statusBlock_->setVisible(!statusLabels_.empty());
}

void DetectionPage::showCards(const std::shared_ptr<const SystemSnapshot>& snapshot) {
    removeCards();
    shownSnapshot_ = snapshot;
    // The plan reads the input devices of the detail tab's detection.
    shownAssessment_ = assessSnapshot(*snapshot, services_.hardware.deviceMaps(kDetailSnapshotKey));
    int position = 0;
    for (CardKind kind : visibleCards(*snapshot, !isOverview())) {
        if (QWidget* card = createCard(kind, *shownSnapshot_, *shownAssessment_, services_)) {
            cardLayout_->insertWidget(position++, card);
            cards_.push_back(card);
        }
    }
}

void DetectionPage::removeCards() {
    for (QWidget* card : cards_) {
        delete card;
    }
    cards_.clear();
    shownSnapshot_.reset();
    shownAssessment_.reset();
}

void DetectionPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buttons are in no layout, so each resize has to place them again.
    placeFloatingButtons();
}

// Works from right to left. In a page 400 wide and 600 high, a first button of 120 spans x 264 to
// 384 and the next one ends at 252, both at y 536. Raising them keeps them above the scrolled
// views, which fill the whole page.
void DetectionPage::placeFloatingButtons() {
    // "重新检测" at the bottom right, "复制摘要" to its left.
    int right = width() - kButtonMargin;
    for (QPushButton* button : {redetectButton_, copySummaryButton_}) {
        const QSize size = button->sizeHint().expandedTo(QSize(0, kButtonHeight));
        button->setGeometry(right - size.width(), height() - kButtonMargin - kButtonHeight,
                            size.width(), kButtonHeight);
        button->raise();
        right -= size.width() + kButtonGap;
    }
}

} // namespace quelbo
