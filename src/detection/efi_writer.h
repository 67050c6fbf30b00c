#pragma once

// Writes an EFI folder (efi_folder.h) into a folder the user chose, all or nothing: the files
// go to a new temporary folder beside their place first and are moved into place at the end,
// so that a failure (a full disk, no permission, the folder gone meanwhile) leaves nothing
// half-written. An EFI folder already there is never overwritten.

#include "knowledge/configuration/efi_folder.h"
#include "knowledge/configuration/opencore_config.h"

#include <string>

namespace quelbo {

enum class ExistingEfi {
    Refuse,    // fail, naming the folder
    MoveAside, // rename the old one to "EFI-旧", "EFI-旧-2", ... and say so
};

struct EfiWriteResult {
    std::string efiFolder;    // where the new EFI folder now is
    std::string movedAsideTo; // where the old one went; empty when there was none
};

// Throws FileError naming what failed; an unavailable folder throws it with the reason.
EfiWriteResult writeEfiFolder(const EfiFolder& efi, const std::string& folder,
                              ExistingEfi existing);

// A fresh SystemUUID and random ROM bytes from the system's random source.
ConfigIdentity freshConfigIdentity();

} // namespace quelbo
