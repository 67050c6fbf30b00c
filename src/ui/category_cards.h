#pragma once

// The cards of a detection page, one per information category. Each takes the records it
// shows, copies what it prints into its widgets and judges the parts with the compatibility,
// network and audio rules: red for a part macOS cannot use or an interface that needs AHCI,
// green for the macOS driver of a network or Bluetooth adapter, blue for titles. An entry's
// notes (a GPU's macOS releases, the processor's macOS support, the reason of a red part or of a
// wireless adapter's support) are its tooltip; the GPU's releases and the processor's support
// also end its line. Device paths and EDID data are clickable values that copy themselves.

#include "knowledge/configuration/efi_folder.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/records.h"
#include "presentation/advice_view.h"
#include "ui/category_card.h"

#include <span>

namespace quelbo {

// No title; the platform ("Desktop", "Laptop") only when there is a motherboard record.
CategoryCard* createOperatingSystemCard(const OperatingSystemInfo& system,
                                        const MotherboardInfo* board);
// The whole-machine conclusion (presentConclusion): its first line in large type, green when a
// range of releases exists and red when none does, then each section's lines; a line naming a
// part shows the part's reason when the pointer rests on it.
CategoryCard* createConclusionCard(const ConclusionView& view);
// The starter bootloader configuration plan (presentPlan), headed "配置建议": the Mac model,
// then one block per section, each line showing its reason when the pointer rests on it, and a
// "复制配置片段" button that puts the config.plist fragment on the clipboard, and "保存 EFI 配置…",
// which asks for a folder and writes `efi` (composeEfiFolder of the same assessment) into it,
// asking before it moves an EFI folder already there aside. Where the conclusion gives no plan,
// the one line that says why; where the plan gives no EFI folder, the save button is disabled
// and says why.
CategoryCard* createConfigPlanCard(const PlanView& view, const EfiFolder& efi,
                                   const CardServices& services);
// Each processor with its judgement (PartJudgements::cpus).
CategoryCard* createCpuCard(const CpuList& cpus, std::span<const PartJudgement> judgements);
CategoryCard* createMotherboardCard(const MotherboardInfo& board);
CategoryCard* createMonitorCard(const MonitorList& monitors, const CardServices& services);
CategoryCard* createMemoryCard(const MemoryList& modules);
CategoryCard* createDiskCard(const DiskList& disks);
CategoryCard* createStorageControllerCard(const StorageControllerList& controllers,
                                          const CardServices& services);
// Each adapter with its judgement by its key (PartJudgements::gpus).
CategoryCard* createGpuCard(const GpuList& gpus, const KeyedJudgements& judgements,
                            const CardServices& services);
// Each adapter with its judgement by its key (PartJudgements::network).
CategoryCard* createNetworkCard(const NetworkList& adapters, const KeyedJudgements& judgements,
                                const CardServices& services);
CategoryCard* createAudioCard(const AudioList& devices, const CardServices& services);
// Each adapter with its judgement by its key (PartJudgements::bluetooth).
CategoryCard* createBluetoothCard(const BluetoothList& adapters, const KeyedJudgements& judgements,
                                  const CardServices& services);
// The event timer device (the snapshot's HPET entry).
CategoryCard* createSystemDevicesCard(const PnpDevice& timer, const CardServices& services);

} // namespace quelbo
