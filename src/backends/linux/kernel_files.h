#pragma once

#include "model/text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// How reading one kernel file went. Denied is kept apart from Missing because it means "only
// root can read this", which the back end tells the user instead of pretending the machine has
// no such thing.
enum class ReadStatus { Ok, Missing, Denied, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;

    bool ok() const { return status == ReadStatus::Ok; }
};

// The kernel's files (/sys, /proc, /etc, /run) as the Linux back end reads them. Every path is
// written as on the machine ("/sys/bus/pci/devices") and is taken below a root folder, so that
// tests run the back end on recorded trees.
class KernelFiles {
public:
    virtual ~KernelFiles() = default;

    // The whole content of a file.
    virtual FileRead read(std::string_view path) const = 0;

    // The names in a folder, sorted; empty when it is missing or unreadable.
    virtual std::vector<std::string> list(std::string_view path) const = 0;

    // The path with every symbolic link resolved, written again as on the machine
    // ("/sys/devices/pci0000:00/0000:00:02.0"); nothing when it does not exist or leads
    // outside the root.
    virtual std::optional<std::string> resolve(std::string_view path) const = 0;

    // The first line of a file without surrounding white space; nothing unless it was read.
    std::optional<std::string> readLine(std::string_view path) const;
    bool exists(std::string_view path) const { return resolve(path).has_value(); }
};

// The files below a folder of this machine: "/" for the running system, a recorded tree in
// tests. Links are followed only as far as they stay below the folder, so a recorded tree (or
// a link planted in it) can never make the back end read a file elsewhere.
class FolderKernelFiles final : public KernelFiles {
public:
    explicit FolderKernelFiles(std::filesystem::path root);

    FileRead read(std::string_view path) const override;
    std::vector<std::string> list(std::string_view path) const override;
    std::optional<std::string> resolve(std::string_view path) const override;

    const std::filesystem::path& root() const { return root_; }

private:
    // The real location of a machine path, after the containment check.
    std::optional<std::filesystem::path> locate(std::string_view path) const;

    std::filesystem::path root_;
};

// Text helpers shared by the readers; the number readers are those of model/text.h.
std::vector<std::string> splitLines(std::string_view text);
// Upper-case hexadecimal, left-filled with zeros to `width` digits.
std::string hexText(unsigned long long value, int width);

} // namespace quelbo
