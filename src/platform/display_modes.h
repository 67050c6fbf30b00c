#pragma once

// Qt-free: the display API on Windows (win/); elsewhere no display is named (posix/), so the
// probes keep what PowerShell told them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// The mode a display shows right now.
struct DisplayMode {
    std::int64_t width = 0;  // pixels
    std::int64_t height = 0; // pixels
    // Hertz; 0 when the display API gives none or only "the hardware's default" (0 or 1).
    std::int64_t refreshRate = 0;

    bool operator==(const DisplayMode&) const = default;
};

// A monitor as the display API lists it below its display.
struct DisplayMonitor {
    // The monitor's device interface name, e.g.
    // \\?\DISPLAY#DEL4265#5&1a2b3c4d&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}.
    std::string interfaceName;
    // Whether the monitor is in use; the API also lists monitors that are switched off in the
    // display settings.
    bool active = false;
};

// One display, an output of a graphics adapter (\\.\DISPLAY1): all monitors below it show its
// one current mode, so two monitors on one graphics card have a mode each as long as they are
// not mirrored onto one output.
struct DisplayOutput {
    std::string name;
    // Part of the desktop; a mirroring driver's display never counts as part of it.
    bool attachedToDesktop = false;
    // None when the display is not part of the desktop or the API gives no mode.
    std::optional<DisplayMode> currentMode;
    std::vector<DisplayMonitor> monitors;
};

// What the display API answers about the machine's displays. An interface so that the monitor
// probe can be tested on displays of machines other than the one the tests run on.
class DisplayModeSource {
public:
    virtual ~DisplayModeSource() = default;

    // Every display the API lists, with its monitors. Never fails: a display whose details
    // cannot be read is listed with what could be.
    virtual std::vector<DisplayOutput> displayOutputs() const = 0;
};

// The displays of the machine this code runs on: the Win32 display API on Windows; none
// elsewhere.
class SystemDisplayModes final : public DisplayModeSource {
public:
    std::vector<DisplayOutput> displayOutputs() const override;
};

// The process-wide system source; it has no state.
const DisplayModeSource& systemDisplayModes();

// The displays the operating system lists right now (implemented in win/ and posix/).
std::vector<DisplayOutput> queryDisplayOutputs();

// The device instance ID of the device a device interface name belongs to:
// \\?\DISPLAY#DEL4265#5&1a2b3c4d&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7} gives
// DISPLAY\DEL4265\5&1a2b3c4d&0&UID4352, in the case the name has (PnP writes the instance part in
// upper case, so compare without regard to case). None when the text has not that form.
std::optional<std::string> deviceInstanceIdOfInterface(std::string_view interfaceName);

// One monitor's current mode, by the monitor's device instance ID.
struct MonitorMode {
    std::string instanceId;
    DisplayMode mode;
};

// The current mode of every active monitor on a display that is part of the desktop and has a
// mode, in the order the displays list them. A monitor whose interface name gives no instance ID
// is left out; a monitor listed twice keeps its first mode.
std::vector<MonitorMode> activeMonitorModes(const std::vector<DisplayOutput>& outputs);

} // namespace quelbo
