#include "platform/system_theme.h"

#include <windows.h>

namespace quelbo {

std::optional<bool> systemPrefersDark() {
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS) {
        // Windows versions before the dark mode have no such value.
        return std::nullopt;
    }
    return value == 0;
}

} // namespace quelbo
