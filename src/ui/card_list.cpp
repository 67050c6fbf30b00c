/*
 * Decides which cards a detection page shows for a snapshot and builds the widget for each one.
 * The two functions share one contract: visibleCards lists a kind after checking that the snapshot
 * holds its data, and createCard then dereferences that data without checking again. A caller
 * therefore passes the same snapshot to both, and a condition loosened in the first needs a
 * matching guard in the second.
 */
#include "ui/card_list.h"

#include "detection/efi_writer.h"
#include "detection/hardware_info_service.h"
#include "knowledge/configuration/efi_folder.h"

#include "presentation/advice_view.h"
#include "ui/bios_settings_panel.h"
#include "ui/category_cards.h"
#include "ui/ui_services.h"

namespace quelbo {

// The order of the add calls is the display order, as nothing sorts the result. For example, a
// snapshot holding only gpu and ahci gives Conclusion, Gpu, BiosSettings, and on the detail tab
// ConfigPlan comes second.
std::vector<CardKind> visibleCards(const SystemSnapshot& snapshot, bool detailTab) {
    std::vector<CardKind> cards;
    const auto add = [&cards](bool condition, CardKind kind) {
        if (condition) {
            cards.push_back(kind);
        }
    };
    add(snapshot.cpu.has_value() || snapshot.gpu.has_value(), CardKind::Conclusion);
    add(detailTab && (snapshot.cpu.has_value() || snapshot.gpu.has_value()), CardKind::ConfigPlan);
    add(snapshot.operatingSystem.has_value(), CardKind::OperatingSystem);
    add(snapshot.cpu.has_value(), CardKind::Cpu);
    add(snapshot.motherboard.has_value(), CardKind::Motherboard);
    add(detailTab && snapshot.monitor.has_value(), CardKind::Monitor);
    add(snapshot.memory.has_value(), CardKind::Memory);
    add(snapshot.disk.has_value(), CardKind::Disk);
    add(detailTab && snapshot.diskController.has_value(), CardKind::StorageController);
    add(snapshot.gpu.has_value(), CardKind::Gpu);
    add(snapshot.network.has_value(), CardKind::Network);
    add(snapshot.audio.has_value(), CardKind::Audio);
    // has_value must stay ahead of empty(), which reads through the optional. The other lists are
    // tested for presence only, so an empty one still gets its card.
    add(detailTab && snapshot.bluetooth.has_value() && !snapshot.bluetooth->empty(),
        CardKind::Bluetooth);
    add(detailTab && snapshot.hpet.has_value(), CardKind::SystemDevices);
    add(snapshot.ahci.has_value() && snapshot.gpu.has_value(), CardKind::BiosSettings);
    return cards;
}

// The widget is created without a parent, so the caller has to put it in a layout or otherwise own
// it.
QWidget* createCard(CardKind kind, const SystemSnapshot& snapshot, const Assessment& assessment,
                    UiServices& services) {
    // Lives only for this call; what outlasts it are the services it refers to, not this struct.
    const CardServices copy{services.clipboard, services.folders, services.diagnostics,
                            services.messageBar};
    switch (kind) {
    case CardKind::Conclusion:
        return createConclusionCard(presentConclusion(assessment.conclusion));
    case CardKind::ConfigPlan:
        // Composed when the card is made, with a fresh SystemUUID for each card shown.
        return createConfigPlanCard(
            presentPlan(assessment.plan),
            composeEfiFolder(assessment, snapshot, services.hardware.deviceMaps(kDetailSnapshotKey),
                             freshConfigIdentity()),
            copy);
    case CardKind::OperatingSystem:
        // The board is optional here: this card depends on operatingSystem alone, so a missing
        // motherboard is passed as nullptr rather than dereferenced.
        return createOperatingSystemCard(*snapshot.operatingSystem,
                                         snapshot.motherboard ? &*snapshot.motherboard : nullptr);
    case CardKind::Cpu:
        return createCpuCard(*snapshot.cpu, assessment.parts.cpus);
    case CardKind::Motherboard:
        return createMotherboardCard(*snapshot.motherboard);
    case CardKind::Monitor:
        return createMonitorCard(*snapshot.monitor, copy);
    case CardKind::Memory:
        return createMemoryCard(*snapshot.memory);
    case CardKind::Disk:
        return createDiskCard(*snapshot.disk);
    case CardKind::StorageController:
        return createStorageControllerCard(*snapshot.diskController, copy);
    case CardKind::Gpu:
        return createGpuCard(*snapshot.gpu, assessment.parts.gpus, copy);
    case CardKind::Network:
        return createNetworkCard(*snapshot.network, assessment.parts.network, copy);
    case CardKind::Audio:
        return createAudioCard(*snapshot.audio, copy);
    case CardKind::Bluetooth:
        return createBluetoothCard(*snapshot.bluetooth, assessment.parts.bluetooth, copy);
    case CardKind::SystemDevices:
        return createSystemDevicesCard(*snapshot.hpet, copy);
    case CardKind::BiosSettings:
        return new BiosSettingsPanel(snapshot, services.diagnostics);
    }
    // Reached only when kind is none of the enumerators, since each case above returns.
    return nullptr;
}

} // namespace quelbo
