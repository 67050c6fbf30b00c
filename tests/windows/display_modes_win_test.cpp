#include "platform/display_modes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace quelbo {
namespace {

std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The display API's answers checked against two other sources of the system: the PnP devices in
// the registry and the monitor rectangles of GDI. Under Wine without an X display, Wine's own
// virtual display answers (one display, one monitor at 1024x768, 60 Hz); on Windows, the
// machine's. Either desktop has at least one monitor.
TEST(DisplayModesWin, NamesEachActiveMonitorsPnpDeviceAndItsDisplaysMode) {
    const std::vector<DisplayOutput> outputs = queryDisplayOutputs();
    const std::vector<MonitorMode> modes = activeMonitorModes(outputs);
    ASSERT_FALSE(modes.empty()) << "no active monitor among " << outputs.size() << " displays";

    for (const MonitorMode& monitor : modes) {
        // The instance ID is the monitor's key below Enum, which the monitor probe's PnP entity
        // is named by.
        HKEY key = nullptr;
        EXPECT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          wide("SYSTEM\\CurrentControlSet\\Enum\\" + monitor.instanceId).c_str(), 0,
                          KEY_READ, &key),
            ERROR_SUCCESS)
            << monitor.instanceId;
        if (key != nullptr) {
            RegCloseKey(key);
        }
        EXPECT_GT(monitor.mode.refreshRate, 1) << monitor.instanceId;
    }

    int checked = 0;
    for (const DisplayOutput& output : outputs) {
        if (!output.attachedToDesktop || !output.currentMode) {
            continue;
        }
        // GDI's monitor of the same display covers the display's current size.
        struct Search {
            std::wstring device;
            RECT rect{};
            bool found = false;
        } search{wide(output.name)};
        EnumDisplayMonitors(
            nullptr, nullptr,
            [](HMONITOR handle, HDC, LPRECT, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                MONITORINFOEXW info{};
                info.cbSize = sizeof info;
                if (GetMonitorInfoW(handle, &info) && s->device == info.szDevice) {
                    s->rect = info.rcMonitor;
                    s->found = true;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        ASSERT_TRUE(search.found) << output.name;
        EXPECT_EQ(output.currentMode->width, search.rect.right - search.rect.left) << output.name;
        EXPECT_EQ(output.currentMode->height, search.rect.bottom - search.rect.top) << output.name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace quelbo
