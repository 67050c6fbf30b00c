#pragma once

#include "detection/hardware_info_service.h"
#include "knowledge/advice/assessment.h"
#include "model/categories.h"

#include <QCoroTask>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// Which detection quelbo-report runs: the overview tab's, the detail tab's, or every category
// on the detailed pass.
enum class ReportProfile { Overview, Detailed, All };

struct ReportOptions {
    ReportProfile profile = ReportProfile::Detailed;
    // A readable summary instead of the snapshot JSON.
    bool text = false;
    // Serial numbers, the product ID, the computer name, MAC addresses and the EDID serials
    // replaced (redactReport), so that the output can be posted in public.
    bool redact = false;
    // The starter bootloader configuration plan (config_plan.h) instead of the snapshot; with
    // `plist` its config.plist fragment.
    bool plan = false;
    bool plist = false;
    // Write the EFI folder (config.plist, SSDTs, the list of what is left) into this folder.
    std::optional<std::string> efiFolder;
    bool help = false;
};

// An argument quelbo-report does not know, or two profiles at once.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options of the arguments after the program name. Throws UsageError, also for --plist
// without --plan, for --plan with --text, and for --efi without its folder or beside --plan or
// --text.
ReportOptions parseReportArguments(const std::vector<std::string>& arguments);

// The help text, ending in a line break.
std::string_view reportUsage();

// The detection an option asks for: a tab's, or every category under the detail tab's key.
DetectionProfile detectionProfile(ReportProfile profile);

// The JSON that quelbo-report prints: the snapshot as the report files hold it, followed by the
// device maps a snapshot has no place for (HardwareInfoService::deviceMaps) under their category
// keys, System's under "SystemDevices", the whole-machine conclusion of the snapshot's
// assessment under "Conclusion" (conclusionJson) and last its configuration plan under "Plan"
// (planJson).
Json reportJson(const SystemSnapshot& snapshot, const Assessment& assessment,
                const Json& deviceMaps);

// Runs the detection of the options' profile on the service, writing every status text as one
// line to `status` while it runs. Gives the text for standard output (reportJson, the plan as
// text or as its config.plist fragment, or the summary, coloured when `colour` is set, either
// redacted when the options say so), or none when the detection failed or produced no snapshot.
// With `efiFolder` it writes the EFI folder there and gives what it wrote; a machine without a
// plan, an existing EFI folder or a failed write gives none, the reason on `status`.
// Never fails.
QCoro::Task<std::optional<std::string>>
runReport(ReportOptions options, HardwareInfoService& service, std::FILE* status, bool colour);

} // namespace quelbo
