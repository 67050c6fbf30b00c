#pragma once

// What every section of the configuration plan reads, and the small helpers they share: the
// snapshot with its part judgements and the range of releases the machine runs, and what the plan
// derives once from them (the processor's platform and form factor, the roles of the graphics
// adapters). Internal to the plan: config_plan.cpp and the plan_*.cpp sections.

#include "knowledge/advice/config_plan.h"
#include "knowledge/advice/config_plan_tables.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/json.h"
#include "model/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

struct PlanGpu {
    std::string name;
    const GpuDevice* device;
    PartJudgement judgement;
    bool integrated;
};

// macOS drives the adapter in some releases.
bool driven(const PlanGpu& gpu);

// Generations macOS drives with the dGPU doing all the work (MacPro7,1, iMacPro1,1).
bool isPolarisOrNewer(const std::string& generation);

// The machine as the plan sees it. Holds references to the snapshot, its judgements and the
// device maps, which must outlive it; not copied, as `drivenCard` and `igpu` point into `gpus`.
struct PlanMachine {
    PlanMachine(const SystemSnapshot& snapshot, const PartJudgements& parts,
                const MacosRange& range, const Json& maps);
    PlanMachine(const PlanMachine&) = delete;
    PlanMachine& operator=(const PlanMachine&) = delete;

    bool igpuDriven() const { return igpu && driven(*igpu); }

    const SystemSnapshot& snapshot;
    const PartJudgements& parts;
    const MacosRange range;
    const bool laptop;
    // The detection's device maps; the "Input" map tells PS/2 and I2C input devices.
    const Json& maps;
    const CpuInfo* cpu = nullptr; // the first processor
    std::string cpuName;
    PartJudgement cpuJudgement;
    PlanPlatform platform = PlanPlatform::Unknown;
    PlanFormFactor form = PlanFormFactor::Desktop;
    bool amd = false;
    std::vector<PlanGpu> gpus;
    const PlanGpu* drivenCard = nullptr; // the first driven discrete card
    const PlanGpu* igpu = nullptr;       // the processor's graphics
};

// ---- Helpers of the sections ----

MacosVersion planVersion(std::string_view text);
// The range reaches a release: its last release is that one or newer.
bool reaches(const MacosRange& range, std::string_view release);
// The range holds a release before this one: its first release is older, or not given.
bool startsBefore(const MacosRange& range, std::string_view release);

// Skylake and the client platforms after it (not the HEDT ones, whatever their age).
bool isSkylakeOrNewerClient(PlanPlatform platform);

// The IMEI device-id a Sandy or Ivy Bridge processor needs on the other generation's chipset:
// "3A1C0000" for Sandy Bridge on a 7-series chipset, "3A1E0000" for Ivy Bridge on a 6-series
// one; null otherwise.
const char* imeiSpoofOf(const PlanMachine& m);

// The network adapter (by its key and record) is an I225-V that the plan poses as the I225-LM
// for macOS's own driver, which then needs its e1000 arguments and, from 13, the old driver.
bool isPosedI225V(const PlanMachine& m, const std::string& name, const NetworkDevice& adapter);

// The model number's first digit after the dash ("9" of "i7-9750H"); 0 when there is none.
char modelGenerationDigit(const CpuInfo& cpu);

// One byte in two upper-case hexadecimal digits.
std::string hexByte(int value);
// A 32-bit number as config.plist data: four bytes, least significant first.
std::string littleEndian32(unsigned value);

void item(std::vector<PlanItem>& list, std::string name, std::string part, std::string reason,
          bool unconfirmed = false);

// ---- The sections, in the order the plan is built: a later one may read an earlier one's
// lines (the kexts read the SMBIOS model, the SSDTs the input kexts) ----

void planSmbios(const PlanMachine& m, ConfigPlan& plan);
void planKexts(const PlanMachine& m, ConfigPlan& plan);
void planSsdts(const PlanMachine& m, ConfigPlan& plan);
void planDeviceProperties(const PlanMachine& m, ConfigPlan& plan);
void planBootArgsAndQuirks(const PlanMachine& m, ConfigPlan& plan);
void planFirmware(const PlanMachine& m, ConfigPlan& plan);

} // namespace quelbo
