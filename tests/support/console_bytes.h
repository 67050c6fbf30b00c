#pragma once

// What a console program such as PowerShell writes into a pipe for a text: on Windows the text in
// the console's output code page (the OEM code page for a program without a console), as the
// program under test must decode it; elsewhere UTF-8, the text itself. Canned answers are written
// in UTF-8 and go through this, so that they reach the program as real output would. Bytes that
// are not valid UTF-8 are a test's deliberate garbage and pass unchanged.

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quelbo::test {

inline std::string asConsoleBytes(const std::string& utf8) {
#ifdef _WIN32
    if (utf8.empty()) {
        return utf8;
    }
    const int length = static_cast<int>(utf8.size());
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return utf8;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) {
        codePage = GetOEMCP();
    }
    const int outLength =
        WideCharToMultiByte(codePage, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), wideLength, out.data(), outLength, nullptr,
                        nullptr);
    return out;
#else
    return utf8;
#endif
}

} // namespace quelbo::test
