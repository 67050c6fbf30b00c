#pragma once

// The tables the configuration plan (config_plan.h) is built from, each row from the public
// guides of this field (../shared/data/macos-config-facts.md). Internal to the knowledge layer.

#include <array>
#include <span>
#include <string_view>

namespace quelbo {

// The processor platforms the plan knows, by the guides' pages.
enum class PlanPlatform {
    Unknown,
    SandyBridge,
    IvyBridge,
    Haswell,
    Broadwell,
    Skylake,
    KabyLake,
    CoffeeLake,
    CometLake,
    IceLake,
    RocketLake,
    AlderLake, // Alder Lake, Raptor Lake and their refreshes: performance and efficient cores
    HedtX79,   // Sandy/Ivy Bridge-E
    HedtX99,   // Haswell-E, Broadwell-E
    HedtX299,  // Skylake-X/W, Cascade Lake-X/W
    AmdZen,    // families 17h and 19h
    AmdFx,     // families 15h and 16h
};

// How the laptop's processor is classed by its power (the guides' laptop tables), or a desktop.
enum class PlanFormFactor {
    Desktop,
    LowPower,    // Y: about 7 W
    Ultrabook,   // U: 15–28 W
    Mainstream,  // Sandy and Ivy Bridge M: the 35 W dual cores, a column of their own
    Performance, // H: 35–45 W (Sandy and Ivy Bridge QM/XM: 45 W)
    Nuc,         // a desktop with a mobile processor (NUC-type): the guides' NUC column
};

// Which graphics adapter drives the displays, where the guides choose by it.
enum class PlanGraphicsRole {
    Any,
    IgpuDrives, // the processor's graphics drives the display
    DgpuDrives, // a discrete card drives it; the processor's graphics is headless or absent
};

struct SmbiosStepRow {
    std::string_view model; // empty: no source names one
    std::string_view last;  // the model's own last release; empty for a step without model
    std::string_view reason;
    bool unconfirmed;
};

struct SmbiosRow {
    PlanPlatform platform;
    PlanFormFactor form;
    PlanGraphicsRole role;
    std::string_view reason; // why this model for this platform
    std::array<SmbiosStepRow, 4> steps;
};

std::span<const SmbiosRow> smbiosTable();

// The iGPU's platform ID per generation, byte-swapped as typed into config.plist.
struct IgpuPlatformRow {
    PlanPlatform platform;
    std::string_view key;       // "AAPL,ig-platform-id" or "AAPL,snb-platform-id"
    std::string_view drives;    // desktop, the iGPU drives the display
    std::string_view drivesAlt; // to try when the first gives a black screen
    std::string_view headless;  // desktop beside a driven card; empty: not given
    std::string_view laptop;    // the laptop ID of the common parts
    std::string_view laptopAlt;
    std::string_view nuc; // NUC-type desktop with a mobile processor; empty: not given
};

std::span<const IgpuPlatformRow> igpuPlatformTable();

// A laptop iGPU whose platform ID differs from its generation's common one, by its name.
struct IgpuLaptopOverrideRow {
    PlanPlatform platform;
    std::string_view nameWord; // in the adapter's name ("UHD Graphics 620")
    std::string_view platformId;
    std::string_view reason;
};

std::span<const IgpuLaptopOverrideRow> igpuLaptopOverrides();

// The same for a NUC-type desktop, where the guide names the ID by the iGPU.
std::span<const IgpuLaptopOverrideRow> igpuNucOverrides();

// A device-id spoof for an iGPU by its device ID.
struct IgpuSpoofRow {
    std::string_view deviceId; // "8086-9B41"
    // 0 any, 1 desktop only, 2 laptop only (a NUC-type desktop counts as a laptop here: its
    // mobile processor's iGPU takes the laptop pages' spoofs)
    int where;
    int role;               // 0 any, 1 driving a display, 2 headless
    std::string_view spoof; // "9B3E0000"; empty: the spoof is not given
    std::string_view reason;
    bool unconfirmed;
    bool optional; // listed to try, not put into the fragment
};

std::span<const IgpuSpoofRow> igpuSpoofTable();

// AppleALC layout IDs per codec by its device ID, in the order of the codec database.
struct CodecLayoutRow {
    std::string_view deviceId;
    std::string_view codec;
    std::string_view layouts; // "11, 12, 13"
};

std::span<const CodecLayoutRow> codecLayoutTable();

} // namespace quelbo
