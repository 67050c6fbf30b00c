#pragma once

#include "model/records.h"
#include "platform/diagnostics.h"

#include <QCoroTask>

#include <memory>
#include <string>
#include <string_view>

namespace quelbo {

// "sysInfo.txt" for the detail tab's key, "sysInfo-preview.txt" for any other.
std::string_view reportFileName(std::string_view snapshotKey);

// The Desktop folder of a profile folder: "Desktop" joined to it, or just "Desktop" (relative
// to the current folder) when the profile folder is empty.
std::string desktopFolder(std::string_view profileFolder);

// Where the report of the key goes for this profile folder: the Desktop folder, "/" and the
// file name (Windows accepts the mixed separators).
std::string reportFilePath(std::string_view profileFolder, std::string_view snapshotKey);

// Writes the snapshot's JSON, indented by two blanks, as the key's report file on the user's
// Desktop, creating the Desktop folder when it is missing. Throws FileError when the folder or
// the file cannot be written.
QCoro::Task<void> writeReport(std::string snapshotKey,
                              std::shared_ptr<const SystemSnapshot> snapshot);

// writeReport for a caller that does not wait: a failure becomes a diagnostic line and leaves
// everything else as it was. The log is borrowed and must outlive the write.
QCoro::Task<void> writeReportReportingErrors(std::string snapshotKey,
                                             std::shared_ptr<const SystemSnapshot> snapshot,
                                             DiagnosticLog& diagnostics);

} // namespace quelbo
