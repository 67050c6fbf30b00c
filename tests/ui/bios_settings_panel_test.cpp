/*
 * Checks the panel through the widgets it builds: each test that makes a panel feeds it a snapshot
 * parsed from JSON, then finds labels by object name and compares their text, colour, tooltip or
 * geometry. Tests that read lines or positions first size the panel, show it and let pending
 * events run. The object names are therefore a contract with the panel: a renamed label is no
 * longer found.
 */
#include "ui/bios_settings_panel.h"

#include "support/recording_diagnostic_log.h"
#include "ui/category_card.h"
#include "ui/style.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace quelbo {
namespace {

// One setting as the panel shows it. The defaulted comparison lets whole vectors be compared, so a
// missing, extra or reordered setting fails just as a wrong colour does.
struct Shown {
    QString text;
    QColor color;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown;
// without it a mismatch would print as raw bytes.
void PrintTo(const Shown& shown, std::ostream* os) {
    *os << shown.text.toStdString() << " " << shown.color.name().toStdString();
}

const QColor kBlue = style::kVerdictBlue;
const QColor kRed = style::kVerdictRed;

std::vector<Shown> settingsOf(const BiosSettingsPanel& panel) {
    std::vector<Shown> shown;
    for (const CardText* text : panel.findChildren<CardText*>(QStringLiteral("biosSetting"))) {
        shown.push_back({text->text(), text->shownColor()});
    }
    return shown;
}

// The notes as a user reads them, written out independently of the program's copy.
const char* const kNotes =
    "\n"
    "黑苹果注意事项：\n"
    "1.所有红色文字，请留意在BIOS中将其关闭或开启保持蓝色\n"
    "2.所有蓝色文字，绝大多数情况表示合适的设置\n"
    "\n"
    "安全启动(Secure Boot):  必须关闭(否则无法正常启动未签名的固件程序，比如OC引导)\n"
    "CSM(兼容性支持)：大多数情况建议关闭(Intel "
    "4，5代移动端核显平台，X99平台，以及部分RX460等显卡可能需要"
    "开启CSM,否则花屏或无法启动)\n"
    "Resizable BAR： "
    "建议在BIOS中关闭(如果BIOS没有关闭，请确保在Booter->Quirks中将ResizeAppleGpuBars设置为"
    "0，以避免启动问题)\n"
    "Above 4G "
    "Decoding：建议在BIOS中开启，同时去掉工具自动勾选的npci=0x2000参数。若BIOS设置中没有此项，建议"
    "勾选添加启动参数npci=0x2000或npci=0x3000。注意BIOS中Above 4G "
    "Decoding设置与启动参数npci=0x2000或"
    "npci=0x3000，两者二选一!\n"
    "AHCI(SATA磁盘模式)：必须开启(若不开启，可能无法识别硬盘或出现禁止符号，无法进一步安装)\n"
    "  ";

TEST(BiosSettingsPanel, SettingsInOrderColouredByWhetherTheyAreAsTheyShouldBe) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<Shown> expected;
    };
    // The text tells a setting's state and the colour whether that state is wanted, so off is blue
    // for CSM but red for Above 4G. A Bar Type of 16777216 reads as Resizable BAR on, a missing
    // one as off. A missing SecureBoot, or no adapter of a known kind, leaves out the settings
    // concerned instead of showing them as off.
    const Case cases[] = {
        {"all known, only Above 4G wrong",
         R"j({"SecureBoot": false, "CSM": false, "AHCI": true,
             "Disk": [{"BusType": "SATA"}],
             "GPU": {"AMD Radeon RX 6800 XT": {"Device Type": "独立显卡", "Above4GDecode": "0"}}})j",
         {{"安全启动: 已关闭", kBlue},
          {"CSM: 已关闭", kBlue},
          {"Resizable BAR:  已关闭", kBlue},
          {"Above 4G Decoding:  已关闭", kRed},
          {"AHCI: 已开启", kBlue}}},
        {"everything the wrong way round",
         R"j({"SecureBoot": true, "CSM": true, "AHCI": false, "Disk": [],
             "GPU": {"NVIDIA GeForce RTX 3080": {"Device Type": "独立显卡",
                 "Bar Type": "16777216", "Above4GDecode": "1"}}})j",
         {{"安全启动: 已开启", kRed},
          {"CSM: 已开启", kRed},
          {"Resizable BAR:  已开启", kRed},
          {"Above 4G Decoding:  已开启", kBlue},
          {"AHCI: 已关闭", kRed}}},
        {"no Secure Boot result",
         R"j({"CSM": false, "AHCI": true,
             "GPU": {"Intel(R) UHD Graphics 630": {"Device Type": "核心显卡",
                 "Above4GDecode": "1"}}})j",
         {{"CSM: 已关闭", kBlue},
          {"Resizable BAR:  已关闭", kBlue},
          {"Above 4G Decoding:  已开启", kBlue},
          {"AHCI: 已开启", kBlue}}},
        {"no adapter of known kind",
         R"j({"SecureBoot": false, "CSM": false, "AHCI": true,
             "GPU": {"Microsoft Basic Display Adapter": {"Device Type": "未知"}}})j",
         {{"安全启动: 已关闭", kBlue}, {"CSM: 已关闭", kBlue}, {"AHCI: 已开启", kBlue}}},
        {"the discrete adapter is judged, not the integrated one listed first",
         R"j({"AHCI": true,
             "GPU": {"Intel(R) UHD Graphics 630": {"Device Type": "核心显卡", "Above4GDecode": "1"},
                     "AMD Radeon RX 580": {"Device Type": "独立显卡", "Above4GDecode": "0"}}})j",
         {{"Resizable BAR:  已关闭", kBlue},
          {"Above 4G Decoding:  已关闭", kRed},
          {"AHCI: 已开启", kBlue}}},
        {"AHCI reported but the first disk behind RAID",
         R"j({"AHCI": true, "GPU": {},
             "Disk": [{"BusType": "RAID"}, {"BusType": "SATA"}]})j",
         {{"AHCI: 已关闭", kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingDiagnosticLog diagnostics;
        BiosSettingsPanel panel(SystemSnapshot::fromJson(Json::parse(c.json)), diagnostics);
        EXPECT_EQ(settingsOf(panel), c.expected);
        // The notes come with every state.
        const auto* notes = panel.findChild<ElidedLabel*>(QStringLiteral("biosNotes"));
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->text(), QString::fromUtf8(kNotes));
    }
}

TEST(BiosSettingsPanel, ASettingToChangeNamesItsChangeInItsTooltip) {
    test::RecordingDiagnosticLog diagnostics;
    // With no adapter the two graphics settings are left out, so three tooltips remain: Secure
    // Boot on and AHCI off each name their change, while CSM, already off, has an empty one.
    BiosSettingsPanel panel(SystemSnapshot::fromJson(Json::parse(R"j({
        "SecureBoot": true, "CSM": false, "AHCI": false, "GPU": {}})j")),
                            diagnostics);
    QStringList tips;
    for (const CardText* text : panel.findChildren<CardText*>(QStringLiteral("biosSetting"))) {
        tips << text->toolTip();
    }
    EXPECT_EQ(tips,
              (QStringList{"原因: 需在 BIOS 中关闭安全启动", "", "原因: 需在 BIOS 中开启 AHCI"}));
}

TEST(BiosSettingsPanel, NotesTextIsExactAndShownWhole) {
    EXPECT_EQ(biosNotesText().toUtf8(), QByteArray(kNotes));
    // Counts UTF-16 units, not bytes: a Chinese character here is one unit but three bytes in
    // UTF-8.
    EXPECT_EQ(biosNotesText().size(), 496);

    test::RecordingDiagnosticLog diagnostics;
    BiosSettingsPanel panel(SystemSnapshot::fromJson(Json::parse(R"j({"AHCI": true, "GPU": {}})j")),
                            diagnostics);
    panel.resize(780, panel.heightForWidth(780));
    panel.show();
    QApplication::processEvents();
    const auto* notes = panel.findChild<ElidedLabel*>(QStringLiteral("biosNotes"));
    EXPECT_EQ(notes->font().pixelSize(), 12);
    EXPECT_EQ(notes->shownColor(), style::bodyTextColor(notes->palette()));
    // The notes hold ten line feeds and so make eleven lines before wrapping, counting the blank
    // first one and the two spaces at the end. More than eleven shown lines means that at least
    // one was wrapped.
    const QStringList lines = notes->shownLines();
    // Wrapped to the card's width with nothing cut.
    EXPECT_GT(lines.size(), 11);
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("…")));
    EXPECT_GE(notes->height(), notes->heightForWidth(notes->width()));
}

TEST(BiosSettingsPanel, HeadingIsCentredAboveSettingsThatWrapThirtyUnitsApart) {
#ifdef _WIN32
    GTEST_SKIP() << "the widths it checks are those of the Linux fonts; Wine's offscreen fonts "
                    "measure text differently";
#endif
    test::RecordingDiagnosticLog diagnostics;
    BiosSettingsPanel panel(SystemSnapshot::fromJson(Json::parse(
                                R"j({"SecureBoot": false, "CSM": false, "AHCI": true,
            "GPU": {"AMD Radeon RX 580": {"Device Type": "独立显卡"}}})j")),
                            diagnostics);
    // Gives the panel the height it asks for at this width, and lets the layout settle before
    // positions are read.
    const auto layOut = [&panel](int width) {
        panel.resize(width, panel.heightForWidth(width));
        panel.show();
        QApplication::processEvents();
    };
    layOut(900);

    const auto* heading = panel.findChild<CardText*>(QStringLiteral("biosHeading"));
    EXPECT_EQ(heading->text(), QStringLiteral("当前BIOS设置"));
    EXPECT_EQ(heading->font().pixelSize(), 15);
    EXPECT_FALSE(heading->font().bold());
    EXPECT_EQ(heading->shownColor(), style::bodyTextColor(heading->palette()));
    // QRect::center rounds down: a heading 100 wide at x 400 spans 400 to 499 and has its centre
    // at 449, not 450, hence the tolerance of one.
    EXPECT_NEAR(heading->geometry().center().x(), panel.width() / 2, 1);
    const auto* card = panel.findChild<CategoryCard*>();
    // QRect::bottom is the last row inside the rectangle, so one more is subtracted: a heading in
    // rows 0 to 19 with the card at 30 gives 30 - 19 - 1 = 10.
    EXPECT_EQ(card->geometry().top() - heading->geometry().bottom() - 1, 10);

    auto settings = panel.findChildren<CardText*>(QStringLiteral("biosSetting"));
    // The adapter gives neither Bar Type nor Above4GDecode, yet being discrete is enough for both
    // graphics settings to appear, which makes five with Secure Boot, CSM and AHCI.
    ASSERT_EQ(settings.size(), 5);
    EXPECT_EQ(settings[0]->font().pixelSize(), 12);
    // One row when wide enough.
    for (int i = 1; i < settings.size(); ++i) {
        EXPECT_EQ(settings[i]->y(), settings[0]->y());
        EXPECT_EQ(settings[i]->x() - settings[i - 1]->geometry().right() - 1, 30);
    }

    // Narrow: further rows, each starting at the left, nothing outside the card.
    layOut(260);
    EXPECT_GT(settings.last()->y(), settings.first()->y());
    EXPECT_EQ(settings.last()->x(), settings.first()->x());
    for (const CardText* setting : settings) {
        // The mapped point lies one past the setting's last column, so it may equal the card's
        // width but not exceed it.
        EXPECT_LE(setting->mapTo(card, QPoint(setting->width(), 0)).x(), card->width());
    }
}

} // namespace
} // namespace quelbo
