#include "platform/win/native_console_win.h"
#include "platform/native_console.h"

#include <windows.h>

#include <algorithm>

namespace quelbo::native {

namespace {

// The longest character of any Windows code page, in bytes (GB18030 and UTF-8).
constexpr std::size_t maxCharacterBytes = 4;

// Decodes the bytes when every one of them belongs to a character of the code page.
bool decodeStrictly(std::string_view bytes, UINT codePage, std::wstring& out) {
    const int inLen = static_cast<int>(bytes.size());
    const int wideLen =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inLen, nullptr, 0);
    if (wideLen <= 0) {
        return false;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(wideLen));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inLen, out.data() + start,
                        wideLen);
    return true;
}

// Character by character, for bytes that do not decode as a whole. Without MB_ERR_INVALID_CHARS
// Windows would turn a lead byte with a bad trail byte into one "?" and drop the trail byte
// with it, even where that byte is a character of its own.
std::wstring decodeAroundInvalidBytes(std::string_view bytes, UINT codePage) {
    std::wstring out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        // The shortest prefix that decodes is the next character: a lead byte alone never does.
        std::size_t length = 1;
        const std::size_t longest = std::min(bytes.size(), maxCharacterBytes);
        while (length <= longest && !decodeStrictly(bytes.substr(0, length), codePage, out)) {
            ++length;
        }
        if (length > longest) {
            const auto byte = static_cast<unsigned char>(bytes.front());
            out.push_back(byte < 0x80 && !IsValidCodePage(codePage) ? static_cast<wchar_t>(byte)
                                                                    : L'\uFFFD');
            length = 1;
        }
        bytes.remove_prefix(length);
    }
    return out;
}

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int wideLen = static_cast<int>(wide.size());
    const int outLen =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
    if (outLen <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(outLen), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, out.data(), outLen, nullptr, nullptr);
    return out;
}

} // namespace

std::string codePageBytesToUtf8(std::string_view bytes, unsigned int codePage) {
    if (bytes.empty()) {
        return {};
    }
    std::wstring wide;
    if (!decodeStrictly(bytes, codePage, wide)) {
        if (GetLastError() == ERROR_INVALID_FLAGS) {
            // The few code pages that take no flags (ISO-2022 and the like) decode leniently.
            const int inLen = static_cast<int>(bytes.size());
            const int wideLen = MultiByteToWideChar(codePage, 0, bytes.data(), inLen, nullptr, 0);
            wide.resize(static_cast<std::size_t>(std::max(wideLen, 0)));
            MultiByteToWideChar(codePage, 0, bytes.data(), inLen, wide.data(), wideLen);
        } else {
            wide = decodeAroundInvalidBytes(bytes, codePage);
        }
    }
    return toUtf8(wide);
}

std::string consoleBytesToUtf8(std::string_view bytes) {
    // A GUI program has no console; PowerShell writing into a pipe then uses the OEM code page.
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) {
        codePage = GetOEMCP();
    }
    return codePageBytesToUtf8(bytes, codePage);
}

} // namespace quelbo::native
