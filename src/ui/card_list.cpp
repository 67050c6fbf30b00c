#include "ui/card_list.h"

namespace quelbo {

std::vector<CardKind> visibleCards(const SystemSnapshot& snapshot, bool detailTab) {
    std::vector<CardKind> cards;
    const auto add = [&cards](bool condition, CardKind kind) {
        if (condition) {
            cards.push_back(kind);
        }
    };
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
    add(detailTab && snapshot.bluetooth.has_value() && !snapshot.bluetooth->empty(),
        CardKind::Bluetooth);
    add(detailTab && snapshot.hpet.has_value(), CardKind::SystemDevices);
    add(snapshot.ahci.has_value() && snapshot.gpu.has_value(), CardKind::BiosSettings);
    return cards;
}

QWidget* createCard(CardKind kind, const SystemSnapshot& snapshot, UiServices& services) {
    (void)snapshot;
    (void)services;
    // Each card's widget is added here as it is written; until then the card is left out of
    // the list rather than shown as a placeholder.
    switch (kind) {
    case CardKind::OperatingSystem:
    case CardKind::Cpu:
    case CardKind::Motherboard:
    case CardKind::Monitor:
    case CardKind::Memory:
    case CardKind::Disk:
    case CardKind::StorageController:
    case CardKind::Gpu:
    case CardKind::Network:
    case CardKind::Audio:
    case CardKind::Bluetooth:
    case CardKind::SystemDevices:
    case CardKind::BiosSettings:
        return nullptr;
    }
    return nullptr;
}

} // namespace quelbo
