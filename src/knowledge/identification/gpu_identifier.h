#pragma once

#include "knowledge/identification/id_lists.h"
#include "model/json.h"
#include "model/records.h"
#include "platform/diagnostics.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// The marker of anything GPU identification cannot tell.
inline constexpr std::string_view kGpuUnknown = "未知";
// The kinds' texts, as entries show and reports store them under "Device Type".
inline constexpr std::string_view kIntegratedGpu = "核心显卡";
inline constexpr std::string_view kDiscreteGpu = "独立显卡";

enum class GpuKind { Integrated, Discrete };

// The text of a kind, and the kind a stored text names (none for "未知" or any other text).
std::string_view gpuKindText(GpuKind kind);
std::optional<GpuKind> gpuKindOfText(std::string_view text);

// What a display adapter's device identifier tells: the keys and values a GPU entry takes over.
struct GpuIdentification {
    std::string manufacturer;
    std::string codename;
    std::string deviceId;
    std::string deviceType;

    // The kind the device type names; none when identification could not tell it, which is
    // also when the adapter is unknown to it.
    std::optional<GpuKind> kind() const { return gpuKindOfText(deviceType); }

    // {"Manufacturer", "Codename", "Device ID", "Device Type"} in that order.
    Json toJson() const;
    bool operator==(const GpuIdentification&) const = default;
};

// Device-part prefixes (up to four; unused slots empty) that give a codename and a kind.
struct GpuPrefixRule {
    std::array<std::string_view, 4> prefixes;
    std::string_view codename;
    GpuKind kind;
};
std::span<const GpuPrefixRule> amdGpuPrefixRules();
std::span<const GpuPrefixRule> intelGpuPrefixRules();

// One Nvidia device ID and its chip code (the first word of the device's name).
struct NvidiaGpuRow {
    std::uint32_t deviceId;
    std::string_view chip;
};
// The device IDs of one architecture; the codename carries the architecture word.
struct NvidiaArchitectureTable {
    std::string_view architecture;
    std::span<const NvidiaGpuRow> rows;
};
// Curie, Tesla, Fermi, Kepler, Maxwell, Pascal and Nvidia (Turing and later), in the order they
// are tried. No device ID stands in two tables.
std::span<const NvidiaArchitectureTable> nvidiaArchitectureTables();

// The architecture word of an Nvidia chip code, told by its family letters and number: "Nvidia"
// for Volta and every later family ("GV100", "TU116", "GA104", "AD103", "GB203"), the
// architecture's own name for the older ones ("Pascal" for "GP104", "Tesla" for "G84" or
// "GT215"). The empty text for a code of no family known here (chipset codes such as "MCP79").
std::string_view nvidiaArchitectureOfChip(std::string_view chip);

// Identifies display adapters by vendor and device ID. Stateless; the tables are constants.
class GpuIdentifier {
public:
    // identifier: "VVVV-DDDD" with the vendor in upper case as Windows gives it (8086, 1002,
    // 10DE); any other vendor, or a lower-case one, is unknown. Never fails.
    //
    // An Nvidia device that no table holds is named from deviceNames when it is given: the ID
    // list's name of the device starts with the chip code ("GA104 [GeForce RTX 3070]"), whose
    // family gives the architecture word, so a newer list names newer cards. The tables come
    // first; the list only fills their gaps.
    GpuIdentification identifyGpu(std::string_view identifier,
                                  const IdList* deviceNames = nullptr) const;
};

// The adapter the firmware settings and the compatibility verdict refer to: the first discrete
// one in list order, else the first integrated one (writing "未找到独立显卡" to the log), else
// none (also writing "未找到核心显卡"). An empty list gives none and writes nothing.
std::optional<GpuDevice> choosePrimaryGpu(const GpuList& gpus, DiagnosticLog& diagnostics);

} // namespace quelbo
