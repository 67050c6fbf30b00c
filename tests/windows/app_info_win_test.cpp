#include "platform/app_info.h"
#include "platform/win/app_info_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace quelbo {
namespace {

std::wstring besideThisProgram(const std::wstring& name) {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring own(path, length);
    return own.substr(0, own.find_last_of(L"\\/") + 1) + name;
}

std::wstring wide(const char* ascii) {
    return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// This test program carries the version resource made from the window program's template
// (quelbo.rc.in), with a build number after the "+".
TEST(ProductVersionWin, ReadsTheProgramsOwnVersionResource) {
    EXPECT_EQ(productVersion(), QUELBO_TEST_PRODUCT_VERSION);
    EXPECT_EQ(displayVersion(productVersion()), "2.13.4");
}

// Without a ProductVersion text the numbers of the fixed part stand in, the build left out.
TEST(ProductVersionWin, FallsBackToTheFixedNumbers) {
    EXPECT_EQ(productVersionOfFile(besideThisProgram(wide(QUELBO_NUMERIC_VERSION_DLL))), "3.4.5");
}

TEST(ProductVersionWin, FailsForAFileWithoutVersionResource) {
    const std::wstring path = besideThisProgram(L"no_version_resource.txt");
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("MZ but no resource\n", file);
    std::fclose(file);
    EXPECT_THROW(productVersionOfFile(path), std::runtime_error);
    EXPECT_THROW(productVersionOfFile(besideThisProgram(L"missing.exe")), std::runtime_error);
    DeleteFileW(path.c_str());
}

} // namespace
} // namespace quelbo
