#pragma once

// A starter plan for the bootloader (OpenCore) configuration of a PC that can run macOS: the Mac
// model to pose as, the kexts, the ACPI tables, the graphics and audio properties at the PCI
// paths the detection found, the boot arguments and quirks, and the firmware settings, each
// with its reason. Drawn once per snapshot from its judgements and whole-machine conclusion, as
// part of its assessment (assessment.h); nothing of it is stored. Built one section at a time
// (plan_*.cpp) from constant tables (config_plan_tables.cpp); none fails.

#include "knowledge/advice/config_plan_tables.h"
#include "knowledge/advice/machine_conclusion.h"
#include "model/json.h"
#include "model/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// One line of the plan: what to add or set, the part it is for (empty for the machine as a
// whole), and why. `unconfirmed` marks a choice the public sources do not confirm or disagree
// on; the text then says "未经确认".
struct PlanItem {
    std::string name;
    std::string part;
    std::string reason;
    bool unconfirmed = false;

    bool operator==(const PlanItem&) const = default;
};

// One DeviceProperties value. `value` is the bytes in hexadecimal as typed into config.plist
// ("07009B3E") for data.
struct PlanProperty {
    std::string key;
    std::string value;
    std::string reason;

    bool operator==(const PlanProperty&) const = default;
};

// The properties for one device at its PCI path.
struct PlanDevice {
    std::string path;
    std::string part;
    std::vector<PlanProperty> properties;
    // Further values to try in turn when the first does not work ("layout-id 11, 12, ...").
    std::string alternatives;

    bool operator==(const PlanDevice&) const = default;
};

// A Mac model for a span of releases: the first model covers the machine's first releases;
// each further one takes over after the previous one's own last release.
struct SmbiosStep {
    std::string model;       // "iMac20,1"; empty when no source names one
    std::string lastRelease; // the model's own last macOS ("15"); empty: none known
    std::string reason;
    bool unconfirmed = false;

    bool operator==(const SmbiosStep&) const = default;
};

// The quirk lines of the plan that the written configuration (knowledge/configuration) carries
// over as values, named once for both: a line's wording is the contract between them.
inline constexpr std::string_view kPlanCpuid1Data = "Kernel → Emulate → Cpuid1Data = ";
inline constexpr std::string_view kPlanCpuid1Mask = "Kernel → Emulate → Cpuid1Mask = ";
inline constexpr std::string_view kPlanProvideCurrentCpuInfo =
    "Kernel → Quirks → ProvideCurrentCpuInfo = YES";
inline constexpr std::string_view kPlanSecureBootModelDisabled =
    "Misc → Security → SecureBootModel = Disabled";

// The machine as the plan classed it, for the configuration written from the plan: the guides'
// tables are per platform and form factor.
struct PlanTarget {
    PlanPlatform platform = PlanPlatform::Unknown;
    PlanFormFactor form = PlanFormFactor::Desktop;
    bool laptop = false;
    bool amd = false;
    // The processor's cores and threads (0: not detected).
    int cores = 0;
    int threads = 0;
    // The first macOS release the machine runs ("10.15.4"; empty: as far back as any).
    std::string firstRelease;

    bool operator==(const PlanTarget&) const = default;
};

struct ConfigPlan {
    // False when the conclusion's verdict is not Runs: then `unavailable` says why and what
    // would change it, and the lists are empty.
    bool available = false;
    std::string unavailable;
    std::vector<SmbiosStep> smbios;
    std::vector<PlanItem> kexts;
    std::vector<PlanItem> ssdts;
    std::vector<PlanDevice> deviceProperties;
    std::vector<PlanItem> bootArgs;
    std::vector<PlanItem> quirks;
    std::vector<PlanItem> firmware;
    // NVRAM variables besides boot-args (name and hexadecimal bytes in `name` as
    // "bluetoothExternalDongleFailed=00").
    std::vector<PlanItem> nvram;
    PlanTarget target;
};

// The plan for a snapshot, its parts' judgements and its conclusion (judgeParts and
// concludeMachine of the same snapshot). `deviceMaps` is the detection's device maps
// (HardwareInfoService::deviceMaps): its "Input" map tells PS/2 and I2C input devices; null or
// missing means none known.
ConfigPlan planConfiguration(const SystemSnapshot& snapshot, const PartJudgements& parts,
                             const Conclusion& conclusion, const Json& deviceMaps = Json());

// The Mac model of the newest releases the machine runs: the last SMBIOS step that names one;
// empty when none does.
std::string modelForFragment(const ConfigPlan& plan);

// The JSON form a report carries under "Plan".
Json planJson(const ConfigPlan& plan);

// The sections of the plan's item lists in the order they are shown.
struct PlanSection {
    const char* key;   // "Kexts", "SSDTs", "BootArgs", "Quirks", "Firmware", "NVRAM"
    const char* title; // "驱动 (kext)", ...
    const std::vector<PlanItem>* items;
};
std::vector<PlanSection> planSections(const ConfigPlan& plan);

} // namespace quelbo
