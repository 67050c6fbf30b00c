#include "detection/efi_writer.h"

#include "platform/files.h"

#include <random>

namespace quelbo {

EfiWriteResult writeEfiFolder(const EfiFolder& efi, const std::string& folder,
                              ExistingEfi existing) {
    if (!efi.available) {
        throw FileError(efi.unavailable);
    }
    if (!pathExists(folder)) {
        throw FileError("the folder " + folder + " does not exist");
    }
    EfiWriteResult result;
    result.efiFolder = joinPath(folder, "EFI");
    if (pathExists(result.efiFolder) && existing == ExistingEfi::Refuse) {
        throw FileError(result.efiFolder + " already exists; nothing was written");
    }
    const std::string staging = createUniqueFolder(folder, ".quelbo-efi-");
    try {
        for (const EfiFile& file : efi.files) {
            // The file's own "/" separators stand as they are: Windows takes them too.
            const std::string path = joinPath(staging, file.path);
            createFolders(path.substr(0, path.find_last_of("/\\")));
            writeWholeFile(path, file.bytes);
        }
        if (pathExists(result.efiFolder)) {
            for (int n = 1;; ++n) {
                const std::string aside =
                    joinPath(folder, n == 1 ? "EFI-旧" : "EFI-旧-" + std::to_string(n));
                if (!pathExists(aside)) {
                    renamePath(result.efiFolder, aside);
                    result.movedAsideTo = aside;
                    break;
                }
            }
        }
        renamePath(joinPath(staging, "EFI"), result.efiFolder);
        removeFolderTree(staging);
    } catch (...) {
        try {
            // The old folder goes back where it was if the new one could not take its place.
            if (!result.movedAsideTo.empty() && !pathExists(result.efiFolder)) {
                renamePath(result.movedAsideTo, result.efiFolder);
            }
            removeFolderTree(staging);
        } catch (const FileError&) {
            // The first failure is the one to report.
        }
        throw;
    }
    return result;
}

ConfigIdentity freshConfigIdentity() {
    std::random_device random;
    ConfigIdentity identity;
    for (std::uint8_t& byte : identity.uuid) {
        byte = static_cast<std::uint8_t>(random());
    }
    for (std::uint8_t& byte : identity.rom) {
        byte = static_cast<std::uint8_t>(random());
    }
    return identity;
}

} // namespace quelbo
