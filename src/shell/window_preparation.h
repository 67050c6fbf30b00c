#pragma once

#include "platform/diagnostics.h"
#include "platform/window_service.h"

#include <QCoroTask>
#include <QString>

#include <string_view>

namespace quelbo {

inline constexpr int kMinimumWindowWidth = 800;
inline constexpr int kMinimumWindowHeight = 600;

// "Quelbo-v", the version text and the copyright notice in parentheses, with no blanks
// between them.
QString windowTitle(std::string_view versionText);

// Brings the main window up: waits until it can be configured, gives it the normal title
// bar, brings it out of full screen, maximised or minimised into the normal state, sets the
// minimum size, keeps it in the taskbar, sets the title, and then starts showing it. Fails
// with whatever the window service fails with; a failure of the show, which nobody waits for,
// is written to the log, which must outlive it.
QCoro::Task<void> prepareWindow(WindowService& windows, QString title, DiagnosticLog& diagnostics);

// Shows the window restored, active and focused, with closing allowed.
QCoro::Task<void> showWindow(WindowService& windows);

} // namespace quelbo
