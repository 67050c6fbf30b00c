#pragma once

#include <functional>
#include <string>

namespace quelbo {

class Clipboard;
class DiagnosticLog;
class FolderPicker;
class HardwareInfoService;
class MainWindow;
class PreferencesStore;
class SettingsPreferencesStore;
class SnapshotKeeper;
class WindowService;

// What the window program runs on. All borrowed; they outlive the window.
struct StartupServices {
    const PreferencesStore& preferences;
    WindowService& windows;
    HardwareInfoService& hardware;
    SnapshotKeeper& keeper;
    Clipboard& clipboard;
    FolderPicker& folders;
    // Where the program's diagnostic lines go.
    DiagnosticLog& diagnostics;
    // The product version; throws when it cannot be read.
    std::function<std::string()> productVersion;
};

// Opens the store; when that fails the failure is written as a diagnostic line and the store
// stays closed, so the program runs without a cache.
void openPreferencesReportingErrors(SettingsPreferencesStore& preferences,
                                    DiagnosticLog& diagnostics);

// Starts the program once the preferences store is open: initialises the window service,
// reads the version, starts preparing and showing the window without waiting for it, and
// builds the home page, whose first tab then shows its stored snapshot or detects. A failing
// window service or version lookup is written as a diagnostic line and the program goes on
// (with an empty version, or with the window shown plainly). The UI toolkit's event loop
// drives everything from here.
void startApplication(MainWindow& window, const StartupServices& services);

} // namespace quelbo
