/*
 * Builds the window program's services as locals of main, hands them by reference to the start-up
 * coroutine, then runs Qt's event loop until the program ends. Declaration order matters: locals
 * are destroyed in reverse, so a service must be declared after whatever it borrows.
 */
#include "detection/backend_choice.h"
#include "detection/hardware_info_service.h"
#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "platform/app_info.h"
#include "platform/clipboard.h"
#include "platform/diagnostics.h"
#include "platform/folder_picker.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/system_theme.h"
#include "platform/window_service.h"
#include "shell/application.h"
#include "shell/theme.h"
#include "ui/main_window.h"

#include <QApplication>

#include <utility>

int main(int argc, char** argv) {
    using namespace quelbo;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelbo"));
    QApplication::setOrganizationName(QStringLiteral("Quelbo"));
    // Its constructor applies the theme at once, so the window created below starts with the right
    // palette.
    new ThemeFollower(app, systemPrefersDark); // owned by the application

    // The debug console: the window program's standard output.
    StreamDiagnosticLog diagnostics(stdout);
    SettingsPreferencesStore preferences;
    openPreferencesReportingErrors(preferences, diagnostics);

    QtProcessRunner processes;
    BackendSelection backend = selectHardwareBackend(processes, diagnostics);
    writeConsoleLine(stdout, backend.description);
    HardwareInfoService hardware(std::move(backend.operations), diagnostics);
    PersistentSnapshotKeeper keeper(preferences, diagnostics);
    QtClipboard clipboard;
    SystemFolderPicker folders;

    // Declared after the services its home page borrows, so it is destroyed before them.
    MainWindow window;
    QtWindowService windows(window);
    // The temporary struct dies with this statement; the coroutine keeps its own copy and, once
    // suspended, resumes under exec().
    startApplication(window, StartupServices{preferences, windows, hardware, keeper, clipboard,
                                             folders, diagnostics, productVersion});
    // Closing the window ends the program; there is no work at shutdown.
    return QApplication::exec();
}
