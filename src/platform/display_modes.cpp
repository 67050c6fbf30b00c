/*
 * Turns the system's list of displays into one mode per monitor, keyed by device instance ID.
 * activeMonitorModes passes over outputs and monitors not in use, gets each ID from
 * deviceInstanceIdOfInterface and drops repeats. SystemDisplayModes supplies the list by
 * forwarding to the platform's queryDisplayOutputs.
 */
#include "platform/display_modes.h"

#include <algorithm>
#include <cctype>

namespace quelbo {

namespace {

// Texts of different length are unequal, as both ends are given to std::equal. The casts matter
// because toupper is undefined for negative char values.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

} // namespace

std::vector<DisplayOutput> SystemDisplayModes::displayOutputs() const {
    return queryDisplayOutputs();
}

const DisplayModeSource& systemDisplayModes() {
    static const SystemDisplayModes source;
    return source;
}

std::optional<std::string> deviceInstanceIdOfInterface(std::string_view interfaceName) {
    // A device interface name is the instance ID with "\" written as "#", behind the prefix
    // "\\?\" and followed by "#" and the interface class GUID in braces.
    constexpr std::string_view prefix = "\\\\?\\";
    if (!interfaceName.starts_with(prefix) || !interfaceName.ends_with('}')) {
        return std::nullopt;
    }
    std::string_view rest = interfaceName.substr(prefix.size());
    // The search runs from the end, so a "#{" earlier in the name stays part of the ID. Position 0
    // would leave no ID at all.
    const std::size_t classStart = rest.rfind("#{");
    if (classStart == std::string_view::npos || classStart == 0) {
        return std::nullopt;
    }
    rest = rest.substr(0, classStart);
    // An instance ID has at least an enumerator and a device part.
    if (rest.find('#') == std::string_view::npos || rest.front() == '#' || rest.back() == '#') {
        return std::nullopt;
    }
    std::string id(rest);
    std::replace(id.begin(), id.end(), '#', '\\');
    return id;
}

std::vector<MonitorMode> activeMonitorModes(const std::vector<DisplayOutput>& outputs) {
    std::vector<MonitorMode> modes;
    for (const DisplayOutput& output : outputs) {
        if (!output.attachedToDesktop || !output.currentMode) {
            continue;
        }
        for (const DisplayMonitor& monitor : output.monitors) {
            if (!monitor.active) {
                continue;
            }
            std::optional<std::string> id = deviceInstanceIdOfInterface(monitor.interfaceName);
            if (!id) {
                continue;
            }
            // Must come before the push below, which moves the text out of `id`.
            const bool listed = std::any_of(modes.begin(), modes.end(), [&](const MonitorMode& m) {
                return equalIgnoringCase(m.instanceId, *id);
            });
            if (!listed) {
                modes.push_back({std::move(*id), *output.currentMode});
            }
        }
    }
    return modes;
}

} // namespace quelbo
