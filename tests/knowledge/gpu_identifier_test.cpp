#include "knowledge/gpu_identifier.h"

#include "support/recording_diagnostic_log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quelbo {
namespace {

TEST(GpuIdentifierTest, IdentifiesByVendorAndDeviceId) {
    struct Case {
        std::string id;
        std::string manufacturer;
        std::string codename;
        std::string type;
    };
    const Case cases[] = {
        {"10DE-1B80", "NVIDIA", "Pascal (GP104)", "独立显卡"},
        {"10DE-2684", "NVIDIA", "Nvidia (AD102)", "独立显卡"},
        {"10DE-0040", "NVIDIA", "Curie (NV40)", "独立显卡"},
        {"10DE-11E0", "NVIDIA", "Kepler (GK106(M))", "独立显卡"},
        {"10DE-1b80", "NVIDIA", "Pascal (GP104)", "独立显卡"},
        {"10DE-000000001B80", "NVIDIA", "Pascal (GP104)", "独立显卡"},
        {"10DE-100001B80", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"10DE-0001", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"10DE-XYZ1", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"10DE", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"8086-3E92", "Intel", "Coffee Lake", "核心显卡"},
        {"8086-0166", "Intel", "Ivy Bridge", "核心显卡"},
        {"8086-0152", "Intel", "Ivy Bridge", "核心显卡"},
        {"8086-0126", "Intel", "Sandy Bridge", "核心显卡"},
        {"8086-0102", "Intel", "Sandy Bridge", "核心显卡"},
        {"8086-0A16", "Intel", "Haswell", "核心显卡"},
        {"8086-87C0", "Intel", "Kaby Lake", "核心显卡"},
        {"8086-8770", "Intel", "Coffee Lake", "核心显卡"},
        {"8086-46A6", "Intel", "Alder Lake-P", "核心显卡"},
        {"8086-A780", "Intel", "Raptor Lake-S", "核心显卡"},
        {"8086-A7A0", "Intel", "Raptor Lake-P", "核心显卡"},
        {"8086-5690", "Intel", "Alchemist", "独立显卡"},
        {"8086-4905", "Intel", "DG1", "独立显卡"},
        {"8086-0046", "Intel", "Iron Lake", "核心显卡"},
        {"8086-FFFF", "Intel", "未知", "未知"},
        {"1002-15D8", "AMD", "Picasso", "核心显卡"},
        {"1002-1681", "AMD", "Rembrandt", "核心显卡"},
        {"1002-67DF", "AMD", "Ellesmere", "独立显卡"},
        {"1002-67B0", "AMD", "Hawaii", "独立显卡"},
        {"1002-67B9", "AMD", "Vesuvius", "独立显卡"},
        {"1002-67FF", "AMD", "Baffin", "独立显卡"},
        {"1002-9555", "AMD", "RV711", "独立显卡"},
        {"1002-9554", "AMD", "RV710", "独立显卡"},
        {"1002-950F", "AMD", "R680", "独立显卡"},
        {"1002-946A", "AMD", "RV770", "独立显卡"},
        {"1002-73F0", "AMD", "Navi 33", "独立显卡"},
        {"1002-73FF", "AMD", "Navi 23", "独立显卡"},
        {"1002-0000", "AMD", "未知", "未知"},
        {"1AF4-1050", "未知", "未知", "未知"},
        {"10de-1B80", "未知", "未知", "未知"},
        {"", "未知", "未知", "未知"},
    };
    const GpuIdentifier identifier;
    for (const auto& c : cases) {
        EXPECT_EQ(identifier.identifyGpu(c.id),
                  (GpuIdentification{c.manufacturer, c.codename, c.id, c.type}))
            << c.id;
    }
}

TEST(GpuIdentifierTest, ResultJsonHasTheRecordKeysInOrder) {
    const Json json = GpuIdentifier().identifyGpu("10DE-1B80").toJson();
    // Comparing the dumped text, not single values, also fixes the order and spelling of the keys.
    EXPECT_EQ(json.dump(), "{\"Manufacturer\":\"NVIDIA\",\"Codename\":\"Pascal (GP104)\","
                           "\"Device ID\":\"10DE-1B80\",\"Device Type\":\"独立显卡\"}");
}

TEST(GpuIdentifierTest, NvidiaTablesHoldEachIdOnce) {
    const std::pair<std::string_view, std::size_t> sizes[] = {
        {"Curie", 9},    {"Tesla", 244},  {"Fermi", 119}, {"Kepler", 159},
        {"Maxwell", 74}, {"Pascal", 104}, {"Nvidia", 36},
    };
    const auto tables = nvidiaArchitectureTables();
    ASSERT_EQ(tables.size(), 7u);
    std::set<std::uint32_t> ids;
    std::size_t total = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].architecture, sizes[i].first);
        EXPECT_EQ(tables[i].rows.size(), sizes[i].second) << sizes[i].first;
        for (const NvidiaGpuRow& row : tables[i].rows) {
            ids.insert(row.deviceId);
            ++total;
        }
    }
    EXPECT_EQ(total, 745u);
    EXPECT_EQ(ids.size(), 745u);
    EXPECT_EQ(amdGpuPrefixRules().size(), 67u);
    EXPECT_EQ(intelGpuPrefixRules().size(), 30u);
}

// Sets the two fields these tests need and leaves the rest at their defaults.
GpuDevice gpu(std::string id, std::string type) {
    GpuDevice device;
    device.deviceId = std::move(id);
    device.deviceType = std::move(type);
    return device;
}

// The list's insertion order decides between adapters of the same type. The log is checked along
// with the choice: a message is written for each kind that was looked for and not found.
TEST(ChoosePrimaryGpuTest, PrefersTheFirstDiscreteThenTheFirstIntegrated) {
    using Lines = std::vector<std::string>;
    test::RecordingDiagnosticLog diagnostics;
    GpuList mixed;
    mixed.insert("Intel(R) UHD Graphics 630", gpu("8086-3E92", "核心显卡"));
    mixed.insert("NVIDIA GeForce GTX 1080", gpu("10DE-1B80", "独立显卡"));
    mixed.insert("NVIDIA GeForce RTX 4090", gpu("10DE-2684", "独立显卡"));
    auto chosen = choosePrimaryGpu(mixed, diagnostics);
    EXPECT_EQ(diagnostics.lines, (Lines{}));
    ASSERT_TRUE(chosen);
    // The GTX 1080 wins over the Intel adapter inserted before it because it is discrete, and over
    // the RTX 4090 because it comes first; speed plays no part.
    EXPECT_EQ(chosen->deviceId, "10DE-1B80");

    GpuList integrated;
    integrated.insert("Unknown adapter", gpu("1AF4-1050", "未知"));
    integrated.insert("AMD Radeon(TM) Graphics", gpu("1002-1638", "核心显卡"));
    integrated.insert("Intel(R) UHD Graphics 630", gpu("8086-3E92", "核心显卡"));
    // The log keeps its lines between calls, so it is emptied before each further case.
    diagnostics.lines.clear();
    chosen = choosePrimaryGpu(integrated, diagnostics);
    EXPECT_EQ(diagnostics.lines, (Lines{"未找到独立显卡"}));
    ASSERT_TRUE(chosen);
    // The adapter of unknown type is passed over although it stands first, and the AMD one is
    // taken because it precedes the Intel one.
    EXPECT_EQ(chosen->deviceId, "1002-1638");

    GpuList unknown;
    unknown.insert("Microsoft Basic Display Adapter", gpu("1414-008C", "未知"));
    unknown.insert("No type", GpuDevice{});
    diagnostics.lines.clear();
    chosen = choosePrimaryGpu(unknown, diagnostics);
    // The order of the messages shows the order of the search: discrete first (未找到独立显卡, none
    // found), then integrated (未找到核心显卡).
    EXPECT_EQ(diagnostics.lines, (Lines{"未找到独立显卡", "未找到核心显卡"}));
    // Adapters of unknown type, or with no type set, are never a last resort; the result is empty.
    EXPECT_FALSE(chosen);

    diagnostics.lines.clear();
    chosen = choosePrimaryGpu(GpuList{}, diagnostics);
    // An empty list gives no result either, but logs nothing, unlike a list whose adapters are all
    // unsuitable.
    EXPECT_EQ(diagnostics.lines, (Lines{}));
    EXPECT_FALSE(chosen);
}

} // namespace
} // namespace quelbo
