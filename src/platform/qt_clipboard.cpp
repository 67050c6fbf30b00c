#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quelbo {

QCoro::Task<bool> QtClipboard::setText(QString text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        co_return false;
    }
    clipboard->setText(text, QClipboard::Clipboard);
    // QClipboard reports no failure (Windows can refuse while another program holds the
    // clipboard open); reading it back tells whether the text arrived.
    co_return clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace quelbo
