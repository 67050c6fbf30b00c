#pragma once

#include <QLayout>
#include <QList>

namespace quelbo {

// Places its items left to right at their preferred sizes, horizontalGap apart, and starts a
// new row, verticalGap below, when the next item would pass the right edge. Its height follows
// from the width it is given.
class FlowLayout final : public QLayout {
public:
    FlowLayout(int horizontalGap, int verticalGap, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect (or only measures when apply is false); returns the height used.
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int horizontalGap_;
    int verticalGap_;
};

} // namespace quelbo
