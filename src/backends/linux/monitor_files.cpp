/*
 * Describes each connected monitor from the kernel's connector folders, combining the connector's
 * name, its mode list and its EDID. Entries that are not connectors or not connected are skipped
 * first; then the EDID is read and checked, and an empty string stands for "no usable EDID" in all
 * later steps. The helpers index the EDID at fixed offsets without checking its length, so they
 * rely on isEdid having accepted it. Whatever is lacking is gathered in one LeftOut, written once
 * at the end.
 */
#include "backends/linux/linux_probes.h"
#include "backends/linux/sysfs_devices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quelbo {

namespace {

constexpr std::string_view kDrm = "/sys/class/drm";

// Plain char may be signed, in which case 0xFC would read as a negative number and spoil the
// comparisons and shifts. `at` must be below the size.
unsigned char byteAt(const std::string& edid, std::size_t at) {
    return static_cast<unsigned char>(edid[at]);
}

// The connector kind Windows reports, from the kernel's connector name ("HDMI-A", "eDP").
std::string connectorTypeOf(std::string_view kind) {
    // HDMI and DVI are matched by prefix because the kernel adds a variant letter, as in "HDMI-A"
    // or "DVI-D"; the other kinds must match exactly.
    if (kind.starts_with("HDMI")) {
        return "HDMI";
    }
    if (kind == "DP") {
        return "DP";
    }
    if (kind == "eDP") {
        return "eDP";
    }
    if (kind.starts_with("DVI")) {
        return "DVI";
    }
    if (kind == "VGA") {
        return "VGA";
    }
    if (kind == "LVDS") {
        return "LVDS";
    }
    if (kind == "DSI") {
        return "内建"; // a MIPI DSI panel is always built in
    }
    return "Unkown";
}

// The monitor name of an EDID's display descriptor 0xFC, or empty.
std::string edidMonitorName(const std::string& edid) {
    // The base block holds four descriptors of 18 bytes, at 54, 72, 90 and 108; the next step,
    // 126, fails the bound.
    for (std::size_t at = 54; at + 18 <= 126 && at + 18 <= edid.size(); at += 18) {
        // Two zero bytes where a timing would hold its pixel clock mark a display descriptor,
        // whose tag is in byte 3.
        if (byteAt(edid, at) == 0 && byteAt(edid, at + 1) == 0 && byteAt(edid, at + 3) == 0xFC) {
            std::string name;
            // The text takes up to 13 bytes and ends early at a line feed.
            for (std::size_t i = at + 5; i < at + 18 && byteAt(edid, i) != 0x0A; ++i) {
                name += static_cast<char>(byteAt(edid, i));
            }
            return std::string(trimWhitespace(name));
        }
    }
    return {};
}

// MONITOR\ plus the EDID's three-letter maker ID and its product code, as Windows names a
// monitor's hardware.
std::string edidHardwareId(const std::string& edid) {
    // The maker is stored high byte first, as three 5-bit letters with 1 for A. Bytes 04 43 make
    // 0x0443, which splits into 1, 2, 3 and gives "ABC".
    const unsigned maker = byteAt(edid, 8) << 8 | byteAt(edid, 9);
    std::string id = "MONITOR\\";
    for (const int shift : {10, 5, 0}) {
        id += static_cast<char>('@' + ((maker >> shift) & 0x1F));
    }
    // The product code is stored low byte first, unlike the maker: bytes 34 12 give "1234".
    return id + hexText(byteAt(edid, 10) | byteAt(edid, 11) << 8, 4);
}

bool isEdid(const std::string& edid) {
    static constexpr unsigned char kHeader[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // The size is tested first so that the header comparison cannot run past the end. 128 bytes is
    // the base block, which covers every fixed offset used here.
    return edid.size() >= 128 &&
           std::equal(std::begin(kHeader), std::end(kHeader), edid.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

} // namespace

Json linuxMonitors(const KernelFiles& files, const DetectionContext& probe) {
    LeftOut leftOut("Monitor", probe.diagnostics());
    Json monitors = Json::object();
    for (const std::string& connector : files.list(kDrm)) {
        // Connectors are named card<N>-<kind>-<index>; the cards themselves have no dash.
        const auto dash = connector.find('-');
        if (!connector.starts_with("card") || dash == std::string::npos) {
            continue;
        }
        const std::string folder = std::string(kDrm) + "/" + connector;
        // An unreadable status gives no value, which also differs from "connected", so that
        // connector is skipped.
        if (files.readLine(folder + "/status") != "connected") {
            continue;
        }
        // Takes the text between the first and last dash: "card0-HDMI-A-1" gives "HDMI-A". With a
        // single dash, everything after it is the kind.
        const std::string kind =
            connector.substr(dash + 1, connector.rfind('-') > dash ? connector.rfind('-') - dash - 1
                                                                   : std::string::npos);
        const FileRead edidFile = files.read(folder + "/edid");
        const std::string edid = edidFile.ok() && isEdid(edidFile.bytes) ? edidFile.bytes : "";
        if (edid.empty()) {
            leftOut.add("the EDID of " + connector +
                        (edidFile.status == ReadStatus::Denied ? " (unreadable)" : " (none)"));
        }

        Json entry = Json::object();
        entry["Connector Type"] = connectorTypeOf(kind);
        long width = 0;
        long height = 0;
        // A failed read has empty bytes and so gives no lines, which leaves both numbers at 0 for
        // the fallback below.
        for (const std::string& mode : splitLines(files.read(folder + "/modes").bytes)) {
            const auto x = mode.find('x');
            if (x == std::string::npos) {
                continue;
            }
            // Interlaced modes end in "i"; the numbers are what counts.
            width = std::max(width, std::strtol(mode.substr(0, x).c_str(), nullptr, 10));
            height = std::max(height, std::strtol(mode.substr(x + 1).c_str(), nullptr, 10));
        }
        // Each size has its low 8 bits in one byte and its high 4 bits in the upper half of
        // another: 0x80 with 0x70 gives 0x780, or 1920, and 0x38 with 0x40 gives 0x438, or 1080.
        if (height == 0 && !edid.empty()) {
            // The preferred timing: the first detailed timing descriptor.
            width = byteAt(edid, 56) | (byteAt(edid, 58) & 0xF0) << 4;
            height = byteAt(edid, 59) | (byteAt(edid, 61) & 0xF0) << 4;
        }
        entry["Resolution"] = std::to_string(width) + "x" + std::to_string(height);
        if (!edid.empty()) {
            entry["HardwareID"] = edidHardwareId(edid);
            // The EDID's image size in centimetres, as Windows reads it, to a diagonal.
            const double h = byteAt(edid, 21) / 2.54;
            const double v = byteAt(edid, 22) / 2.54;
            // An image of 60 by 34 cm gives "27.2". The rounded text is what gets tested, so a
            // size that would show as "0.0" is left out.
            char size[32];
            std::snprintf(size, sizeof size, "%.1f", std::sqrt(h * h + v * v));
            if (std::strtod(size, nullptr) > 0) {
                entry["Size"] = size;
            }
        }
        // The folder under /sys/class/drm is a link, and only its resolved path shows the PCI
        // device it belongs to. If any of the three steps finds nothing, the entry simply has no
        // "Connected GPU".
        if (const auto real = files.resolve(folder)) {
            if (const auto gpuPath = nearestPciFunction(*real)) {
                if (const auto gpu = readPciFunction(files, *gpuPath)) {
                    entry["Connected GPU"] = pciDeviceName(probe, gpu->deviceId(), "Unknown");
                }
            }
        }
        // Kept empty until the EDID record is built, so that FriendlyName holds only a name from
        // the EDID and not the connector name used as a fallback below.
        std::string name = edid.empty() ? std::string() : edidMonitorName(edid);
        if (!edid.empty()) {
            Json record = Json::object();
            record["HardwareID"] = entry["HardwareID"];
            record["FriendlyName"] = name.empty() ? Json() : Json(name);
            std::string spaced;
            std::string packed;
            // Writes the whole EDID, extension blocks included, in two forms: "00, FF" and "00FF".
            for (std::size_t i = 0; i < edid.size(); ++i) {
                const std::string digits = hexText(byteAt(edid, i), 2);
                spaced += (i == 0 ? "" : ", ") + digits;
                packed += digits;
            }
            record["EDID"] = spaced;
            record["StrEDID"] = packed;
            entry["EDID"] = std::move(record);
        }
        if (name.empty()) {
            name = connector.substr(dash + 1);
        }
        // The key is chosen against the monitors already stored, so two of the same model both
        // keep an entry.
        monitors[uniqueDeviceKey(name, monitors)] = std::move(entry);
    }
    if (!monitors.empty()) {
        leftOut.add("CurrentRefreshRate (the kernel's files show no current display mode)");
    }
    leftOut.write();
    return monitors;
}

} // namespace quelbo
