/*
 * Pins down which cards visibleCards returns for a snapshot, and in what order, with the flag true
 * for the detail tab and false for the overview tab. The tests start from one snapshot that has
 * data for every card, compare the complete lists, then take single results away and check which
 * cards go with them. Because whole vectors are compared, a card that moves fails as surely as one
 * that disappears.
 */
#include "ui/card_list.h"

#include <gtest/gtest.h>

namespace quelbo {
namespace {

using K = CardKind;

// Empty arrays and objects are enough here: a category that is present gets its card even with no
// device in it.
SystemSnapshot everything() {
    Json json = Json::object();
    json["CPU"] = Json::array();
    json["Motherboard"] = Json::object();
    json["Monitor"] = Json::object();
    json["Memory"] = Json::array();
    json["Disk"] = Json::array();
    json["DiskController"] = Json::object();
    json["GPU"] = Json::object();
    json["Network"] = Json::object();
    json["Audio"] = Json::object();
    // Bluetooth is the exception and needs one adapter, since an empty map hides its card.
    json["Bluetooth"] = Json{{"Intel Wireless Bluetooth", Json::object()}};
    json["OperatingSystem"] = Json::object();
    json["AHCI"] = true;
    json["SecureBoot"] = false;
    json["CSM"] = false;
    json["HPET"] = Json::object();
    return SystemSnapshot::fromJson(json);
}

TEST(VisibleCards, DetailTabShowsEveryCardInDisplayOrder) {
    EXPECT_EQ(visibleCards(everything(), true),
              (std::vector<K>{K::Conclusion, K::ConfigPlan, K::OperatingSystem, K::Cpu,
                              K::Motherboard, K::Monitor,
                              K::Memory,
                              K::Disk, K::StorageController, K::Gpu, K::Network, K::Audio,
                              K::Bluetooth, K::SystemDevices, K::BiosSettings}));
}

// The same snapshot drops from fifteen cards to ten, so the difference comes from the flag alone.
TEST(VisibleCards, OverviewTabNeverShowsTheDetailOnlyCards) {
    EXPECT_EQ(visibleCards(everything(), false),
              (std::vector<K>{K::Conclusion, K::OperatingSystem, K::Cpu, K::Motherboard, K::Memory,
                              K::Disk,
                              K::Gpu, K::Network, K::Audio, K::BiosSettings}));
}

TEST(VisibleCards, ConditionsOfSingleCards) {
    struct Case {
        const char* name;
        void (*change)(SystemSnapshot&);
        std::vector<K> missing;
    };
    const Case cases[] = {
        {"empty Bluetooth map",
         [](SystemSnapshot& s) { s.bluetooth = BluetoothList{}; },
         {K::Bluetooth}},
        {"no AHCI result", [](SystemSnapshot& s) { s.ahci.reset(); }, {K::BiosSettings}},
        {"no GPU list", [](SystemSnapshot& s) { s.gpu.reset(); }, {K::Gpu, K::BiosSettings}},
        {"no operating system",
         [](SystemSnapshot& s) { s.operatingSystem.reset(); },
         {K::OperatingSystem}},
        {"no HPET device", [](SystemSnapshot& s) { s.hpet.reset(); }, {K::SystemDevices}},
        // The conclusion needs the processor or the graphics adapters to say anything.
        {"neither processor nor GPU list",
         [](SystemSnapshot& s) {
             s.cpu.reset();
             s.gpu.reset();
         },
         {K::Conclusion, K::ConfigPlan, K::Cpu, K::Gpu, K::BiosSettings}},
    };
    // Expected lists are cut from the full one, so the order of the remaining cards is checked
    // too.
    const std::vector<K> all = visibleCards(everything(), true);
    for (const Case& c : cases) {
        SystemSnapshot snapshot = everything();
        c.change(snapshot);
        std::vector<K> expected;
        for (K kind : all) {
            if (std::find(c.missing.begin(), c.missing.end(), kind) == c.missing.end()) {
                expected.push_back(kind);
            }
        }
        EXPECT_EQ(visibleCards(snapshot, true), expected) << c.name;
    }
    // With nothing detected no card is left, not even the conclusion.
    EXPECT_TRUE(visibleCards(SystemSnapshot{}, true).empty());
}

} // namespace
} // namespace quelbo
