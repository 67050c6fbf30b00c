#pragma once

#include "knowledge/advice/assessment.h"
#include "model/records.h"

#include <vector>

class QWidget;

namespace quelbo {

struct UiServices;

// The items of a detection page's card list, in the order they are shown.
enum class CardKind {
    Conclusion,
    ConfigPlan,
    OperatingSystem,
    Cpu,
    Motherboard,
    Monitor,
    Memory,
    Disk,
    StorageController,
    Gpu,
    Network,
    Audio,
    Bluetooth,
    SystemDevices,
    BiosSettings,
};

// The cards a snapshot calls for, in display order. The conclusion comes first once the
// processor or the graphics adapters are known; on the detail tab the configuration plan
// follows it. The monitor, storage controller,
// Bluetooth and system device cards belong to the detail tab only; Bluetooth needs at least one
// adapter; the BIOS settings panel needs both the AHCI result and the GPU list.
std::vector<CardKind> visibleCards(const SystemSnapshot& snapshot, bool detailTab);

// The widget of one card for this snapshot and its assessment (assessSnapshot of it); kind must
// be one visibleCards gives for it. The widget copies what it shows, so the snapshot and the
// assessment may go first.
QWidget* createCard(CardKind kind, const SystemSnapshot& snapshot, const Assessment& assessment,
                    UiServices& services);

} // namespace quelbo
