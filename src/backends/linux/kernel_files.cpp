/*
 * Serves the kernel's files from a folder that stands in for the machine's root, with two text
 * helpers for the probes. A machine path loses its leading separators, is joined to the canonical
 * root and is canonicalised with its links followed; it is used only if the result still lies
 * below the root. list and resolve reach that check through locate, while read runs the same steps
 * itself because it needs the error code that locate drops. readLine builds on the virtual read,
 * so it works with every implementation.
 */
#include "backends/linux/kernel_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace quelbo {

namespace fs = std::filesystem;

namespace {

// ENOTDIR means that a parent in the path is a plain file, so the path cannot exist and counts as
// missing too.
ReadStatus statusOfError(int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return ReadStatus::Missing;
    }
    if (error == EACCES || error == EPERM) {
        return ReadStatus::Denied;
    }
    return ReadStatus::Failed;
}

// The machine path as a path relative to the root: leading separators dropped.
fs::path relativePart(std::string_view path) {
    // Joining an absolute path to the root with operator/ would discard the root, so "/sys" has to
    // become "sys" first.
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return fs::path(std::string(path));
}

// Compares whole path elements, so "/tmp/tree2" is not below "/tmp/tree" although the text begins
// alike. The root counts as below itself.
bool isBelow(const fs::path& candidate, const fs::path& root) {
    auto c = candidate.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++c) {
        // The root's own trailing empty element ("/" written as "/") matches anything.
        if (r->empty()) {
            continue;
        }
        if (c == candidate.end() || *c != *r) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> KernelFiles::readLine(std::string_view path) const {
    const FileRead file = read(path);
    if (!file.ok()) {
        return std::nullopt;
    }
    std::string_view text = file.bytes;
    text = text.substr(0, text.find('\n'));
    return std::string(trimWhitespace(text));
}

FolderKernelFiles::FolderKernelFiles(fs::path root) {
    std::error_code error;
    // locate and read compare canonical paths with this one, so a root reached through a link
    // would match nothing if it were kept as given.
    root_ = fs::weakly_canonical(fs::absolute(root, error), error);
}

std::optional<fs::path> FolderKernelFiles::locate(std::string_view path) const {
    std::error_code error;
    const fs::path real = fs::canonical(root_ / relativePart(path), error);
    if (error || !isBelow(real, root_)) {
        return std::nullopt;
    }
    return real;
}

FileRead FolderKernelFiles::read(std::string_view path) const {
    std::error_code error;
    const fs::path real = fs::canonical(root_ / relativePart(path), error);
    if (error) {
        return {statusOfError(error.value()), {}};
    }
    // A link that leads out of the root looks the same to the caller as a file that is not there.
    if (!isBelow(real, root_)) {
        return {ReadStatus::Missing, {}};
    }
    errno = 0;
    std::FILE* file = std::fopen(real.string().c_str(), "rb");
    if (!file) {
        return {statusOfError(errno), {}};
    }
    FileRead result{ReadStatus::Ok, {}};
    char buffer[4096];
    // Kernel attribute files report a size of 4096 whatever they hold, so read to the end.
    while (true) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        result.bytes.append(buffer, count);
        // A short count means either the end or an error; ferror below tells them apart, and on an
        // error the bytes already gathered are dropped.
        if (count < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(file)) {
        result = {ReadStatus::Failed, {}};
    }
    std::fclose(file);
    return result;
}

std::vector<std::string> FolderKernelFiles::list(std::string_view path) const {
    std::vector<std::string> names;
    const auto real = locate(path);
    if (!real) {
        return names;
    }
    std::error_code error;
    for (fs::directory_iterator it(*real, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes results repeatable. The order is by character,
    // so "card10" comes before "card2".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FolderKernelFiles::resolve(std::string_view path) const {
    const auto real = locate(path);
    if (!real) {
        return std::nullopt;
    }
    // With the root "/tmp/tree", "/tmp/tree/sys/x" becomes "/sys/x". The root itself is "."
    // relative to itself, hence the "/." case.
    std::string text = "/" + real->lexically_relative(root_).generic_string();
    if (text == "/.") {
        text = "/";
    }
    return text;
}

// A final newline adds no empty line, but empty lines inside are kept: "a\n\nb\n" gives "a", "",
// "b".
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string hexText(unsigned long long value, int width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The body runs at least once so that zero still gives a digit. `width` is a minimum: 5 with
    // width 2 gives "05", while 0x12345 with width 4 keeps its five digits.
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

} // namespace quelbo
