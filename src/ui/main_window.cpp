/*
 * Builds the window in two steps: the constructor makes an empty surface without margins and puts
 * the message bar on it, and showHome later adds the home page beneath that bar.
 */
#include "ui/main_window.h"

#include "ui/home_page.h"
#include "ui/message_bar.h"

#include <QVBoxLayout>

namespace quelbo {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Not in the layout: it floats over the content.
    messageBar_ = new MessageBar(this);
}

HomePage* MainWindow::showHome(HardwareInfoService& hardware, SnapshotKeeper& keeper,
                               const PreferencesStore& preferences, Clipboard& clipboard,
                               FolderPicker& folders, DiagnosticLog& diagnostics) {
    if (home_) {
        return home_;
    }
    home_ = new HomePage(
        UiServices{hardware, keeper, preferences, clipboard, folders, diagnostics, messageBar_},
        this);
    layout()->addWidget(home_);
    // The home page is the newer sibling and would otherwise be stacked above the bar, hiding its
    // messages.
    messageBar_->raise();
    return home_;
}

} // namespace quelbo
