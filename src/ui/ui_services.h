#pragma once

#include <QPointer>

namespace quelbo {

class Clipboard;
class DiagnosticLog;
class FolderPicker;
class HardwareInfoService;
class MessageBar;
class PreferencesStore;
class SnapshotKeeper;

// What the pages and cards need from outside the widget tree. Everything is borrowed and
// outlives the window, except the message bar, which belongs to the window.
struct UiServices {
    HardwareInfoService& hardware;
    SnapshotKeeper& keeper;
    const PreferencesStore& preferences;
    Clipboard& clipboard;
    FolderPicker& folders;
    DiagnosticLog& diagnostics;
    QPointer<MessageBar> messageBar;
};

} // namespace quelbo
