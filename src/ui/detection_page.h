#pragma once

#include "detection/tab_detection.h"
#include "knowledge/advice/assessment.h"
#include "ui/ui_services.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quelbo {

class BusyIndicator;
class ElidedLabel;

// One tab's page. While it has no snapshot it shows the progress view (indicator, "正在检测硬件
// 信息..." and the status texts received since its detection began); with one it shows the card
// list. The floating "重新检测" button detects again at any time; "复制摘要" beside it, enabled
// while a snapshot is shown, puts the forum summary of that snapshot on the clipboard. The
// detection state lives in a TabSession shared with running detections, so the page may go while
// one runs.
class DetectionPage : public QWidget {
    Q_OBJECT
public:
    // Subscribes to the status feed and starts restoreOrDetect: the stored snapshot of the
    // tab's key is shown at once, or a detection starts.
    DetectionPage(bool isOverview, UiServices services, QWidget* parent = nullptr);
    ~DetectionPage() override;

    bool isOverview() const { return session_->isOverview(); }
    const std::shared_ptr<TabSession>& session() const { return session_; }

    // What "重新检测" does: starts redetect without waiting for it.
    void startRedetect();

    // What "复制摘要" does: starts copying the shown snapshot's forum summary without waiting for
    // it; the message bar says when it is on the clipboard. Nothing happens without a snapshot.
    void startCopySummary();

    bool showsProgress() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildProgressView();
    QWidget* buildCardsView();
    void render();
    void showStatusLines();
    void showCards(const std::shared_ptr<const SystemSnapshot>& snapshot);
    void removeCards();
    void placeFloatingButtons();

    UiServices services_;
    std::shared_ptr<TabSession> session_;
    // The snapshot the cards were built from; they read it, so it stays until they are gone.
    std::shared_ptr<const SystemSnapshot> shownSnapshot_;
    // What the shown cards and the copied summary say of the shown snapshot, assessed once when
    // it is shown.
    std::optional<Assessment> shownAssessment_;

    QStackedWidget* views_ = nullptr;
    QScrollArea* progressView_ = nullptr;
    QScrollArea* cardsView_ = nullptr;
    BusyIndicator* indicator_ = nullptr;
    QWidget* statusBlock_ = nullptr;
    QVBoxLayout* statusLayout_ = nullptr;
    std::vector<ElidedLabel*> statusLabels_;
    QVBoxLayout* cardLayout_ = nullptr;
    std::vector<QWidget*> cards_;
    QPushButton* redetectButton_ = nullptr;
    QPushButton* copySummaryButton_ = nullptr;
};

} // namespace quelbo
