#pragma once

#include <QWidget>

class QVariantAnimation;

namespace quelbo {

// An indeterminate circular progress indicator: an arc in the primary colour that turns
// while the indicator is shown.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    bool isAnimating() const;
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* animation_;
    qreal phase_ = 0; // 0..1 through one turn
};

} // namespace quelbo
