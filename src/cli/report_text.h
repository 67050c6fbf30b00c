#pragma once

#include "knowledge/advice/assessment.h"
#include "model/json.h"
#include "model/records.h"
#include "platform/diagnostics.h"

#include <string>

namespace quelbo {

// A readable summary of a snapshot for a terminal: the whole-machine conclusion of its
// assessment (assessSnapshot of it), then one block per category in the snapshot's
// order, a title line and one indented line per device, with the verdicts of the compatibility
// rules followed by the part's notes (a GPU's macOS releases, the processor's macOS support,
// the reason of a red part or of a wireless adapter's support), and below the firmware
// settings the reason of each one to change. With colour set, titles and settings in the state
// they should have are blue, parts that are not supported, settings to change and wireless
// adapters without a driver are red, and the macOS driver of a network or Bluetooth adapter is
// green (ANSI escape sequences). Categories the detection did not deliver say so. The device
// maps a snapshot does not keep (HardwareInfoService::deviceMaps: Input, Biometric, SDCard,
// System) get blocks of their own. Choosing the reference GPU of the firmware settings may
// write a diagnostic line to the log.
std::string formatSnapshotText(const SystemSnapshot& snapshot, const Assessment& assessment,
                               bool colour, DiagnosticLog& diagnostics,
                               const Json& deviceMaps = Json::object());

} // namespace quelbo
