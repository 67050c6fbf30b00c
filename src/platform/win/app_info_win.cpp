/*
 * Reads a product version from a Windows version resource. productVersion finds the running
 * executable's path and passes it to productVersionOfFile, which loads the resource block once and
 * tries the text form first, then the fixed numbers. Both readers report a missing value as an
 * empty string, and an exception follows when both come back empty.
 */
#include "platform/win/app_info_win.h"
#include "platform/app_info.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace quelbo {

namespace {

std::string toUtf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    // The first call measures, the second fills exactly that many bytes; as length leaves out the
    // terminator, none is counted or written.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The ProductVersion string of the first translation the resource lists, or empty.
std::string productVersionString(std::vector<unsigned char>& block) {
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT translationsSize = 0;
    // The pointer received leads into block rather than to a copy, so block must outlive it. The
    // size is in bytes, and less than one entry means there is no first translation to read.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &translationsSize) ||
        translationsSize < sizeof(Translation)) {
        return {};
    }
    wchar_t query[64];
    // Language 0x0409 with code page 0x04B0 gives \StringFileInfo\040904b0\ProductVersion; the
    // zero padding matters, since the table's name has eight digits.
    std::swprintf(query, sizeof query / sizeof query[0],
                  L"\\StringFileInfo\\%04x%04x\\ProductVersion", translations[0].language,
                  translations[0].codePage);
    wchar_t* value = nullptr;
    UINT valueLength = 0;
    if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &valueLength) ||
        valueLength == 0) {
        return {};
    }
    // The length counts the terminating zero.
    int length = static_cast<int>(valueLength);
    // Strips every trailing zero, not just one: "2.1.0" stored with a length of 7 shrinks to 5.
    while (length > 0 && value[length - 1] == L'\0') {
        --length;
    }
    return toUtf8(value, length);
}

// The numeric product version ("a.b.c"); the fourth number is the build, which the text form
// carries after a "+" when there is one.
std::string fixedProductVersion(std::vector<unsigned char>& block) {
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &size) ||
        size < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD) {
        return {};
    }
    // Each DWORD packs two numbers: 0x00020001 and 0x00000007 give "2.1.0", and the 7 is left out.
    return std::to_string(HIWORD(info->dwProductVersionMS)) + "." +
           std::to_string(LOWORD(info->dwProductVersionMS)) + "." +
           std::to_string(HIWORD(info->dwProductVersionLS));
}

} // namespace

std::string productVersionOfFile(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        throw std::runtime_error("the file has no version resource: " +
                                 std::to_string(GetLastError()));
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
        throw std::runtime_error("GetFileVersionInfoW failed: " + std::to_string(GetLastError()));
    }
    std::string version = productVersionString(block);
    if (version.empty()) {
        version = fixedProductVersion(block);
    }
    if (version.empty()) {
        throw std::runtime_error("the version resource holds no product version");
    }
    return version;
}

std::string productVersion() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw std::runtime_error("GetModuleFileNameW failed: " +
                                     std::to_string(GetLastError()));
        }
        // When the buffer is too small the call returns its full size with the path cut off, so
        // only a smaller length proves the path whole. Otherwise the buffer doubles, from 260 to
        // 520 and so on, and the call is repeated.
        if (length < path.size()) {
            return productVersionOfFile(std::wstring(path.data(), length));
        }
        path.resize(path.size() * 2);
    }
}

} // namespace quelbo
