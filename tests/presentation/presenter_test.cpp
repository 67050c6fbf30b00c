#include "presentation/presenter.h"

#include "support/recording_diagnostic_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quelbo {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

TEST(PresentSnapshot, ListsEveryCategoryInReportOrderAndMarksTheUndelivered) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({
        "GPU": {}, "Memory": []})j"));
    const Json deviceMaps = Json::parse(R"j({"Input": {"Keyboard": {"Bus Type": "USB"}}})j");
    const std::vector<CategoryView> views = presentSnapshot(snapshot, deviceMaps);
    std::vector<std::string> delivered;
    for (const CategoryView& view : views) {
        if (view.delivered) {
            delivered.push_back(view.title);
        }
    }
    EXPECT_EQ(views.size(), 19u);
    EXPECT_EQ(views.front().title, "CPU");
    EXPECT_EQ(views.back().title, "全部系统设备");
    EXPECT_THAT(delivered, ElementsAre("内存", "显卡", "输入设备"));
}

TEST(PresentGpus, AnUnsupportedAdapterIsJudgedRedDownToItsPathLabels) {
    const GpuList gpus = SystemSnapshot::fromJson(Json::parse(R"j({"GPU": {
        "NVIDIA GeForce RTX 4090": {"Device ID": "10DE-2684", "Device Type": "独立显卡",
            "PCI Path": "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"}}})j"))
                             .gpu.value();
    const Entry gpu = presentGpus(gpus).entries.at(0);
    ASSERT_TRUE(gpu.verdict.has_value());
    EXPECT_FALSE(gpu.verdict->supported);
    for (const quelbo::Field& field : gpu.fields) {
        EXPECT_EQ(field.tone, Tone::Red) << field.key;
    }
    // Only the path the adapter has is offered.
    ASSERT_EQ(gpu.copies.size(), 1u);
    EXPECT_EQ(gpu.copies[0].key, "PciPath");
    EXPECT_EQ(gpu.copies[0].labelTone, Tone::Red);
}

TEST(PresentFirmwareSettings, SaysWhatToChangeForSettingsNotAsTheyShouldBe) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({
        "GPU": {}, "AHCI": true, "SecureBoot": true, "CSM": false})j"));
    test::RecordingDiagnosticLog diagnostics;
    const std::vector<SettingView> settings = presentFirmwareSettings(snapshot, diagnostics);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].text() + settings[0].advice, "安全启动: 已开启(需关闭)");
    EXPECT_EQ(settings[0].tone, Tone::Red);
    EXPECT_EQ(settings[1].text() + settings[1].advice, "CSM: 已关闭");
    EXPECT_EQ(settings[1].tone, Tone::Blue);
    EXPECT_EQ(settings[2].setting, FirmwareSetting::Ahci);
}

} // namespace
} // namespace quelbo
