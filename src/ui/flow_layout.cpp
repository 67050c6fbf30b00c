/*
 * Breaks items into rows for a given width and derives the layout's height from that. One routine
 * does the row breaking for both measuring and positioning, so the height reported for a width
 * matches the rows later placed at that width. Empty items, such as those of hidden widgets, take
 * neither space nor a gap. An item belongs to the layout from addItem until takeAt hands it out.
 */
#include "ui/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace quelbo {

FlowLayout::FlowLayout(int horizontalGap, int verticalGap, QWidget* parent)
    : QLayout(parent), horizontalGap_(horizontalGap), verticalGap_(verticalGap) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // QLayout leaves its items to the subclass to delete; the loop ends when takeAt returns null
    // on the emptied list.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    // A height of zero will do here: place() reads only the position and width of the area.
    return place(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // Everything on one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        width += (width > 0 ? horizontalGap_ : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
    // One item per row: as wide as the widest item.
    QSize size;
    for (const QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::place(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    bool rowEmpty = true;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // right() is the last pixel inside the area, so + 1 gives its outer edge. In an area 100
        // wide with a gap of 10, two items of 45 share a row (45 + 10 + 45 = 100), while a second
        // item of 46 wraps. An item too wide for the area still goes on an empty row instead of
        // wrapping again.
        if (!rowEmpty && x + horizontalGap_ + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + verticalGap_;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (!rowEmpty) {
            x += horizontalGap_;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x += hint.width();
        rowHeight = std::max(rowHeight, hint.height());
        rowEmpty = false;
    }
    const QMargins m = contentsMargins();
    // y already contains the top margin through area, so only the bottom one is added.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace quelbo
