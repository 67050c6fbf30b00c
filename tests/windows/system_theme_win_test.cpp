#include "platform/system_theme.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace quelbo {
namespace {

// HKEY_CURRENT_USER is redirected to a key of the test's own for the test's duration, so the
// user's real setting is neither read nor changed, on Windows or under Wine.
class SystemThemeWin : public ::testing::Test {
protected:
    void SetUp() override {
        testKeyPath_ = L"Software\\QuelboTest\\Theme" + std::to_wstring(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, testKeyPath_.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &testKey_, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, testKey_), ERROR_SUCCESS);
    }

    void TearDown() override {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (testKey_ != nullptr) {
            RegCloseKey(testKey_);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuelboTest");
    }

    static LSTATUS setAppsUseLightTheme(DWORD type, const void* data, DWORD size) {
        return RegSetKeyValueW(HKEY_CURRENT_USER,
                               L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                               L"AppsUseLightTheme", type, data, size);
    }

private:
    std::wstring testKeyPath_;
    HKEY testKey_ = nullptr;
};

TEST_F(SystemThemeWin, FollowsAppsUseLightTheme) {
    const DWORD light = 1;
    ASSERT_EQ(setAppsUseLightTheme(REG_DWORD, &light, sizeof light), ERROR_SUCCESS);
    EXPECT_EQ(systemPrefersDark(), false);

    const DWORD dark = 0;
    ASSERT_EQ(setAppsUseLightTheme(REG_DWORD, &dark, sizeof dark), ERROR_SUCCESS);
    EXPECT_EQ(systemPrefersDark(), true);
}

// Windows versions without the dark mode have no such value; a value of another type is not the
// setting either.
TEST_F(SystemThemeWin, HasNoAnswerWithoutADwordValue) {
    EXPECT_EQ(systemPrefersDark(), std::nullopt);

    const wchar_t text[] = L"0";
    ASSERT_EQ(setAppsUseLightTheme(REG_SZ, text, sizeof text), ERROR_SUCCESS);
    EXPECT_EQ(systemPrefersDark(), std::nullopt);
}

} // namespace
} // namespace quelbo
