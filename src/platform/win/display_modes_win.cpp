/*
 * Lists the display outputs Windows reports, each with its monitors and, when it is part of the
 * desktop, its current mode. Two nested enumerations do the work: the outer one walks the
 * displays, the inner one the monitors under each display's name. Each ends when the API returns
 * false, so a machine without displays yields an empty list.
 */
#include "platform/display_modes.h"

#include <windows.h>

#include <cwchar>

namespace quelbo {

namespace {

// Measures without the terminator, so the result holds none; a failed conversion gives an empty
// string.
std::string utf8(const wchar_t* text) {
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, length, converted.data(), size, nullptr, nullptr);
    }
    return converted;
}

// The API requires cb to hold the structure's size before the call, so a merely zeroed structure
// would not do.
DISPLAY_DEVICEW emptyDevice() {
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    return device;
}

std::optional<DisplayMode> currentMode(const wchar_t* displayName) {
    DEVMODEW devMode{};
    devMode.dmSize = sizeof devMode;
    if (!EnumDisplaySettingsExW(displayName, ENUM_CURRENT_SETTINGS, &devMode, 0)) {
        return std::nullopt;
    }
    constexpr DWORD size = DM_PELSWIDTH | DM_PELSHEIGHT;
    // dmFields tells which members were filled in; without both width and height there is no mode
    // to report.
    if ((devMode.dmFields & size) != size) {
        return std::nullopt;
    }
    DisplayMode mode;
    mode.width = devMode.dmPelsWidth;
    mode.height = devMode.dmPelsHeight;
    // 0 and 1 stand for "the display hardware's default rate", which tells no number.
    if ((devMode.dmFields & DM_DISPLAYFREQUENCY) != 0 && devMode.dmDisplayFrequency > 1) {
        mode.refreshRate = devMode.dmDisplayFrequency;
    }
    return mode;
}

} // namespace

std::vector<DisplayOutput> queryDisplayOutputs() {
    std::vector<DisplayOutput> outputs;
    DISPLAY_DEVICEW display = emptyDevice();
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &display, 0); ++index) {
        DisplayOutput output;
        output.name = utf8(display.DeviceName);
        // A mirroring driver is a pseudo device, so it counts as not attached and its mode is not
        // asked for.
        output.attachedToDesktop = (display.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0 &&
                                   (display.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) == 0;
        if (output.attachedToDesktop) {
            output.currentMode = currentMode(display.DeviceName);
        }
        // Asked below the display's name, the API lists the monitors on that output; with
        // EDD_GET_DEVICE_INTERFACE_NAME their DeviceID is the interface name, which leads to the
        // monitor's PnP device (without it, DeviceID is only "MONITOR\DEL4265\{class}\0001").
        DISPLAY_DEVICEW monitor = emptyDevice();
        for (DWORD monitorIndex = 0; EnumDisplayDevicesW(display.DeviceName, monitorIndex, &monitor,
                                                         EDD_GET_DEVICE_INTERFACE_NAME);
             ++monitorIndex) {
            output.monitors.push_back(
                {utf8(monitor.DeviceID), (monitor.StateFlags & DISPLAY_DEVICE_ACTIVE) != 0});
            monitor = emptyDevice();
        }
        outputs.push_back(std::move(output));
        // Gives the next call a zeroed structure with cb set, so that nothing of this display
        // carries over.
        display = emptyDevice();
    }
    return outputs;
}

} // namespace quelbo
