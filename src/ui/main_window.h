#pragma once

#include <QWidget>

namespace quelbo {

class Clipboard;
class DiagnosticLog;
class FolderPicker;
class HardwareInfoService;
class HomePage;
class MessageBar;
class PreferencesStore;
class SnapshotKeeper;

// The one window: a plain surface holding the home page, with the message bar over its
// bottom edge. It stays empty until showHome.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Builds the home page; its first tab starts showing or detecting at once. The services
    // are borrowed and must outlive the window. Called once.
    HomePage* showHome(HardwareInfoService& hardware, SnapshotKeeper& keeper,
                       const PreferencesStore& preferences, Clipboard& clipboard,
                       FolderPicker& folders, DiagnosticLog& diagnostics);

    HomePage* homePage() const { return home_; }
    MessageBar* messageBar() const { return messageBar_; }

private:
    MessageBar* messageBar_;
    HomePage* home_ = nullptr;
};

} // namespace quelbo
