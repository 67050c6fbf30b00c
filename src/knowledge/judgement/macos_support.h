#pragma once

// What macOS drives of this PC, in the words shown beside each part: the macOS releases that
// drive a graphics adapter, the one-line reason for every part judged unsuitable, the support
// of wireless adapters and their Bluetooth, and what it takes to run macOS on the processor.
// Everything is computed from a snapshot's records when it is shown; nothing here is stored.
// Pure functions of records and constant tables; none fails.

#include "knowledge/judgement/compat_rules.h"
#include "model/records.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// ---- Graphics generations ----

// One GPU generation or chip family and the macOS releases whose own drivers drive it. A
// generation no release drives has empty first and last releases and a reason.
struct GpuGenerationRow {
    std::string_view manufacturer; // "Intel", "AMD" or "NVIDIA", as identification names them
    std::string_view name;         // shown in the reason ("Turing", "Navi 24", "Tiger Lake")
    // Intel and AMD: the identification codenames of the generation. NVIDIA: the chip code
    // families ("TU" of TU104; "G8" of G84; "NV4" of NV43).
    std::array<std::string_view, 8> keys;
    std::string_view firstRelease; // "10.13"; empty when no release drives it
    std::string_view lastRelease;  // "26"
    std::string_view reason;       // why no release drives it; empty for driven generations
    // The sources confirm the drivers only up to lastRelease.
    bool lastUnconfirmed = false;

    bool isDriven() const { return !firstRelease.empty(); }
};

std::span<const GpuGenerationRow> gpuGenerationTable();

// The generation of an adapter: identified again from its "Device ID" (so a snapshot stored
// by an older identification is judged by today's tables, and an Nvidia card they lack by the
// chip the PCI ID list names), else from the stored "Codename". None when the codename is
// unknown or its generation is not in the table.
const GpuGenerationRow* gpuGenerationOf(const GpuDevice& gpu);

// One adapter whose own row says more than its generation: one that no release drives, one the
// sources disagree on, or one that the drivers take only under another device ID.
struct GpuPartRow {
    std::string_view deviceId; // "8086-3E90"
    std::string_view name;     // documents the row
    std::string_view reason;
    // The sources disagree: the adapter cannot be judged, and the reason says why.
    bool unsettled;
    // The device-id bytes, as typed into config.plist, under which the drivers take it
    // ("FF670000"); empty for an adapter without a driver. With it, the adapter runs the
    // releases below once the bootloader gives it that ID.
    std::string_view spoof = {};
    std::string_view firstRelease = {};
    std::string_view lastRelease = {};
    // A boot argument the adapter needs once posed, and why; empty for most.
    std::string_view bootArg = {};
    std::string_view bootArgReason = {};
};

// What the tables say of an adapter, which its judgement (judgeGpu) rests on.
struct GpuTableFacts {
    // gpuGenerationOf; null when unknown or not in the table.
    const GpuGenerationRow* generation = nullptr;
    // The adapter's own row, which says more than its generation; null for most.
    const GpuPartRow* part = nullptr;
    // On the list of known-bad adapters.
    bool listedUnsupported = false;
    // Identification knows neither its chip nor, from the stored record, its codename.
    bool unknownModel = false;
};
GpuTableFacts gpuTableFacts(const GpuDevice& gpu);

// ---- Reasons for the other parts shown in red ----

// An NVMe disk of a model known to fail; empty when the disk suits (isDiskSupported).
std::string diskUnsuitableReason(const DiskInfo& disk);
// A disk behind a RAID or legacy interface; empty unless needsAhciMode.
std::string diskInterfaceReason(const DiskInfo& disk);
// A codec the audio rules name unsupported; empty otherwise.
std::string audioUnsuitableReason(const AudioDevice& device);
// The change the firmware setting needs; empty when it is as it should be.
std::string firmwareSettingReason(const FirmwareSettingState& state);

// ---- Wireless adapters and their Bluetooth ----

enum class WirelessSupport {
    Native,    // macOS's own driver (the Broadcom cards Apple fitted)
    Community, // a driver of the macOS-on-PC community, named like the wired drivers
    None,      // no driver at all
};

struct WirelessVerdict {
    WirelessSupport support;
    // The driver to show where a wired adapter's driver name stands: the community driver's
    // name, or "原生驱动"; "不支持" when there is none.
    std::string_view driver;
    std::string_view reason;
    // The last release that drives the adapter; empty when no release has dropped it.
    std::string_view lastRelease;
};

// One wireless adapter or its Bluetooth function by device identifier (VVVV-DDDD, upper case).
struct WirelessRow {
    std::string_view deviceId;
    WirelessSupport support;
    std::string_view driver; // community driver's name; empty otherwise
    std::string_view reason;
    std::string_view lastRelease = {}; // see WirelessVerdict
};

std::span<const WirelessRow> wifiSupportTable();
std::span<const WirelessRow> bluetoothSupportTable();

// The Wi-Fi verdict of a network adapter, by its "Device ID" (exact, case-sensitive); none for
// an adapter no row names (wired adapters among them).
std::optional<WirelessVerdict> wifiSupportOf(const NetworkDevice& adapter);
std::optional<WirelessVerdict> bluetoothSupportOf(const BluetoothDevice& adapter);

// ---- Wired adapters the drivers' ID lists do not settle ----

// How the sheet has macOS take a wired adapter where the card's driver lists say otherwise.
enum class WiredSupport {
    Native,    // macOS's own driver
    Community, // the community driver named in `driver`
    Spoofed,   // macOS's own driver, once the bootloader gives it the device-id in `spoof`
};

struct WiredRow {
    std::string_view deviceId; // "8086-1533"
    WiredSupport support;
    std::string_view driver; // Community; "SmallTreeIntel82576 / AppleIGB" for the I211
    std::string_view reason;
    std::string_view spoof = {};        // Spoofed: the device-id bytes ("33150000")
    std::string_view firstRelease = {}; // the first release that takes it; may be empty
    bool unconfirmed = false;           // no source confirms the driver
};

std::span<const WiredRow> wiredSupportTable();

// The row of a wired adapter, by its "Device ID"; none for the adapters the driver lists settle.
const WiredRow* wiredSupportOf(const NetworkDevice& adapter);

} // namespace quelbo
