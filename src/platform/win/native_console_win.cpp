#include "platform/native_console.h"

#include <windows.h>

namespace quelbo::native {

std::string consoleBytesToUtf8(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    // A GUI program has no console; PowerShell writing into a pipe then uses the OEM code page.
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) {
        codePage = GetOEMCP();
    }
    const int inLen = static_cast<int>(bytes.size());
    const int wideLen = MultiByteToWideChar(codePage, 0, bytes.data(), inLen, nullptr, 0);
    if (wideLen <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), inLen, wide.data(), wideLen);
    const int outLen =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
    if (outLen <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(outLen), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, out.data(), outLen, nullptr, nullptr);
    return out;
}

} // namespace quelbo::native
