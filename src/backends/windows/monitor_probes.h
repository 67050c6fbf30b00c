#pragma once

#include "model/json.h"
#include "platform/display_modes.h"
#include "backends/windows/powershell_runner.h"
#include "backends/windows/windows_probe.h"

#include <QCoroTask>

#include <cstdint>
#include <string>
#include <vector>

namespace quelbo {

// One monitor as WmiMonitorID describes it, with the image size of the WmiMonitorBasicDisplayParams
// instance of the same InstanceName and the current mode of the video controller driving it.
// Missing or null keys take the defaults below; a value of another JSON type is an error.
struct MonitorIdentity {
    bool active = false;
    std::string instanceName;
    // As delivered: lists of character codes padded with NULs, or "" when missing.
    Json manufacturerName = "";
    Json productCodeId = "";
    Json serialNumberId = "";
    // As delivered; the integer 0 when missing (internal panels often report no name).
    Json userFriendlyName = 0;
    std::int64_t userFriendlyNameLength = 0;
    std::int64_t weekOfManufacture = 0;
    std::int64_t yearOfManufacture = 0;
    std::int64_t maxHorizontalImageSize = 0; // centimetres
    std::int64_t maxVerticalImageSize = 0;   // centimetres
    std::int64_t currentHorizontalResolution = 0;
    std::int64_t currentVerticalResolution = 0;
    std::int64_t currentRefreshRate = 0; // hertz

    static MonitorIdentity fromJson(const Json& json);
};

// WmiMonitorConnectionParams: how the monitor is attached.
struct MonitorConnection {
    bool active = false;
    std::string instanceName;
    std::int64_t videoOutputTechnology = -1;

    static MonitorConnection fromJson(const Json& json);
};

struct SourceMode {
    std::int64_t horizontalActivePixels = 0;
    std::int64_t verticalActivePixels = 0;
};

// WmiMonitorListedSupportedSourceModes: the modes a monitor lists. "MonitorSourceModes" (one
// object or a list of them) and "PreferredMonitorSourceModeIndex" are required.
struct MonitorModeList {
    bool active = false;
    std::string instanceName;
    std::vector<SourceMode> monitorSourceModes;
    std::int64_t numOfMonitorSourceModes = 0;
    std::int64_t preferredMonitorSourceModeIndex = 0;

    static MonitorModeList fromJson(const Json& json);
};

// The three WMI queries. Each gives one record per monitor instance and never fails: a failed
// run or unreadable output gives the empty list (and, for unreadable output, one diagnostic
// line).
QCoro::Task<std::vector<MonitorIdentity>> queryMonitorIdentity(PowerShellRunner& powerShell,
                                                               DiagnosticLog& diagnostics);
QCoro::Task<std::vector<MonitorConnection>> queryMonitorConnections(PowerShellRunner& powerShell,
                                                                    DiagnosticLog& diagnostics);
QCoro::Task<std::vector<MonitorModeList>> queryMonitorSourceModes(PowerShellRunner& powerShell,
                                                                  DiagnosticLog& diagnostics);

// The EDID blocks Windows keeps under Enum\DISPLAY, one entry per display ({HardwareID,
// FriendlyName, EDID, StrEDID}) after normaliseEdidRecords. A failed run or unreadable output
// gives the empty list and a diagnostic line; an error of normaliseEdidRecords is passed on.
QCoro::Task<std::vector<Json>> queryEdidRecords(PowerShellRunner& powerShell,
                                                DiagnosticLog& diagnostics);

// Rewrites each entry's "EDID" from decimal bytes ("0, 255, 255") to two-digit upper-case
// hexadecimal ("00, FF, FF"), adds "StrEDID" (the digits alone, "00FFFF") and drops every entry
// whose EDID an earlier entry already has. Throws std::runtime_error when an entry is no
// object, its "EDID" is no text, or a byte is no decimal number.
std::vector<Json> normaliseEdidRecords(const std::vector<Json>& records);

// The connector name of a VideoOutputTechnology value; "Unkown" (spelled so in stored reports)
// for numbers without a name.
std::string connectorTypeName(std::int64_t videoOutputTechnology);

// Monitor: one entry per PnP monitor entity, keyed by its name made unique, with "Connector
// Type", "Resolution", "CurrentRefreshRate" and, where known, "HardwareID", "Size", "Connected
// GPU" and "EDID". Any error other than those the queries catch themselves (no identity record
// at all, an entity without a name when one is needed, a malformed EDID text) gives {} and one
// diagnostic line.
// WMI knows one current mode per graphics adapter, so a monitor that the display API names (an
// active monitor on a display of the desktop) takes its own display's current mode from
// `displays` instead; the others keep the adapter's. `displays` must outlive the task.
QCoro::Task<Json> queryMonitors(WindowsProbe& probe, const DisplayModeSource& displays);

// The script texts, for the stand-in PowerShell and for tests.
std::string monitorIdentityScript();
std::string monitorConnectionsScript();
std::string monitorSourceModesScript();
std::string edidRecordsScript();

} // namespace quelbo
