#include "detection/status_feed.h"

#include <QMetaObject>

namespace quelbo {

void StatusFeed::publish(const std::string& text) {
    // Queued to this object's own thread: listeners run after publish has returned, and the
    // event queue keeps the publishing order.
    QMetaObject::invokeMethod(
        this, [this, message = QString::fromStdString(text)] { emit status(message); },
        Qt::QueuedConnection);
}

} // namespace quelbo
