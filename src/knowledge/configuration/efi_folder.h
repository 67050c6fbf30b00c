#pragma once

// The EFI folder Quelbo writes for a machine with a plan: EFI/OC/config.plist, the machine's
// SSDTs under EFI/OC/ACPI, and a list of what the user must still put beside them (OpenCore's
// own files, the drivers and kexts the configuration names, with where each comes from) and do
// (serial number and MLB, the steps the plan leaves open). Nothing is downloaded.

#include "knowledge/advice/assessment.h"
#include "knowledge/configuration/opencore_config.h"
#include "model/json.h"
#include "model/records.h"

#include <string>
#include <vector>

namespace quelbo {

struct EfiFile {
    std::string path; // "EFI/OC/config.plist", "/"-separated, relative to the chosen folder
    std::string bytes;
};

struct EfiFolder {
    // False when the machine has no plan: `unavailable` says why, and there are no files.
    bool available = false;
    std::string unavailable;
    std::vector<EfiFile> files;
    // The values written without a source that confirms them for this machine, each with what
    // to check; the plan card marks them, the to-do list repeats them.
    std::vector<std::string> unconfirmed;
};

// The name of the list of what is left to do, beside EFI/.
inline constexpr const char* kEfiTodoFile = "EFI/OC/Quelbo-待办.txt";

EfiFolder composeEfiFolder(const Assessment& assessment, const SystemSnapshot& snapshot,
                           const Json& deviceMaps, const ConfigIdentity& identity);

} // namespace quelbo
