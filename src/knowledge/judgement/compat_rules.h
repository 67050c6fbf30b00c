#pragma once

// Judgements of single parts for a macOS installation on this PC, and the small lookups that
// turn raw record values into the labels the cards print. Every rule is a pure function of
// records and fixed tables: nothing here queries the system and nothing fails.
//
// Device identifiers are VVVV-DDDD in upper-case hexadecimal, as the probes write them into
// "Device ID"; table lookups are exact and case-sensitive, so a lower-case identifier matches
// no row.

#include "model/records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// ---- Tables (constant; exposed so that their rows can be checked) ----

// A graphics adapter macOS has no driver for. The name only documents the row.
struct GpuTableRow {
    std::string_view deviceId;
    std::string_view name;
};

std::span<const GpuTableRow> unsupportedIntelGpus();
std::span<const GpuTableRow> unsupportedNvidiaGpus();
std::span<const GpuTableRow> unsupportedAmdGpus();

// NVMe drives known to fail under macOS, each a brand word, a blank and a model word; only the
// model word is matched against a disk's friendly name.
std::span<const std::string_view> unsupportedNvmeModels();
// The model word of an entry: its second blank-separated word (empty when there is none).
std::string_view nvmeModelWord(std::string_view entry);

// One USB vendor ID of a Bluetooth chip maker and its label. Rows sharing a label form one
// list; the lists are tried in row order.
struct BluetoothVendorRow {
    std::string_view vendorId;
    std::string_view label;
};

std::span<const BluetoothVendorRow> bluetoothVendorIds();

// The SMBIOS memory type names indexed by code, 0 ("Unknown") to 30 ("LPDDR4").
const std::vector<std::string_view>& memoryTypeNames();

// A lower-case brand word as it starts a board manufacturer text, and the brand's Chinese name.
struct BoardBrandRow {
    std::string_view brandWord;
    std::string_view localName;
};

std::span<const BoardBrandRow> boardBrandNames();

// ---- Verdicts: true means the part suits a macOS installation ----

// Only NVMe disks are ever judged: one whose friendly name contains the model word of an
// unsupported entry, or that has no friendly name to check, is unsupported.
bool isDiskSupported(const DiskInfo& disk);

// The disk is attached through a legacy (ATA, IDE) or RAID interface that must be switched to
// AHCI in the firmware. The bus type is compared without regard to ASCII letter case.
bool needsAhciMode(const DiskInfo& disk);

// The firmware reports AHCI and the first disk (the only one consulted) does not sit behind a
// legacy or RAID interface. An unknown AHCI result counts as off.
bool isAhciInEffect(std::optional<bool> ahci, std::span<const DiskInfo> disks);

// Bit 24 of the adapter's "Bar Type", read as a signed decimal or a 0x-prefixed hexadecimal
// integer; a missing, empty or unreadable value counts as off.
bool isResizableBarEnabled(const GpuDevice& gpu);

// The adapter is mapped above 4 GiB: "Above4GDecode" is exactly "1".
bool isAbove4GDecodingEnabled(const GpuDevice& gpu);

// ---- Firmware settings ----

enum class FirmwareSetting {
    SecureBoot,
    Csm,
    ResizableBar,
    Above4GDecoding,
    Ahci,
};

// The state a setting must have for macOS: only Above 4G Decoding and AHCI should be on.
bool firmwareSettingShouldBeOn(FirmwareSetting setting);

struct FirmwareSettingState {
    FirmwareSetting setting;
    bool isOn = false;

    bool shouldBeOn() const { return firmwareSettingShouldBeOn(setting); }
    // False when the user has to change the setting.
    bool isAsItShouldBe() const { return isOn == shouldBeOn(); }
};

// The settings that can be judged, in the order Secure Boot, CSM, Resizable BAR,
// Above 4G Decoding, AHCI. Secure Boot and CSM are left out when their result is unknown, the
// two GPU settings when there is no reference GPU (the adapter `choosePrimaryGpu` picks). AHCI
// is always judged; a missing disk list counts as empty.
std::vector<FirmwareSettingState> judgeFirmwareSettings(const SystemSnapshot& snapshot,
                                                        const GpuDevice* referenceGpu);

// ---- Labels ----

// Bytes in binary units with one rounded decimal (1000204886016 -> "931.5 GB"); plain bytes
// below 1024 ("1023 B"). A missing size gives the empty text.
std::string formatDiskSize(std::optional<std::int64_t> bytes);

// The chip maker named by the first four characters of "Device ID", or the empty text.
std::string bluetoothVendorLabel(const BluetoothDevice& device);

// The core count shown for a processor: all cores for Intel, the enabled cores for the others.
// The empty text when that count is missing.
std::string cpuCoreCount(const CpuInfo& cpu);

// The name of the module's SMBIOS memory type; every code from 31 up is "DDR5".
std::string memoryTypeName(const MemoryModule& module);

// Whole GiB of the module, truncated; 0 when the capacity is missing.
std::int64_t memoryCapacityGb(const MemoryModule& module);

// The board manufacturer's first word ("ASUSTeK" of "ASUSTeK COMPUTER INC.").
std::string boardBrand(const MotherboardInfo& board);

// The Chinese name of the board's brand, or none when the brand is empty or not known.
std::optional<std::string> boardBrandLocalName(const MotherboardInfo& board);

} // namespace quelbo
