/*
 * Feeds small JSON machine descriptions through parsing, judgement and presentation, builds the
 * resulting card and checks its texts, colours, tooltips, geometry and clicks. Widgets are looked
 * up by object name, so the names in the strings are a contract with the card code. The fixture
 * owns one card at a time and lends the cards a fake clipboard, a fake folder picker and a
 * recording log, whose fields show what a click did. Showing a new card destroys the previous one,
 * so every widget pointer taken from the old card ends there.
 */
#include "ui/category_cards.h"

#include "knowledge/advice/assessment.h"

#include "shell/theme.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "ui/copyable_text.h"
#include "ui/message_bar.h"
#include "ui/style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quelbo {
namespace {

// What the cards are given: the parts judged, the conclusion drawn as the presenter draws it.
KeyedJudgements judged(const GpuList& gpus) {
    // One entry per adapter, under the adapter's own name and in the order of the list, so
    // judgements and adapters line up when both are handed to the card.
    KeyedJudgements judgements;
    for (const auto& [name, gpu] : gpus) {
        judgements.entries.emplace_back(name, judgeGpu(gpu));
    }
    return judgements;
}

// Runs the whole assessment and keeps only its conclusion, so the conclusion tests depend on the
// judging rules as well as on the wording.
ConclusionView conclusionOf(const SystemSnapshot& snapshot) {
    return presentConclusion(assessSnapshot(snapshot).conclusion);
}

// A card shown on its own, so that its layouts have run.
class CardsTest : public ::testing::Test {
protected:
    // Takes ownership of the card and returns the same pointer for convenience. The caller must
    // not delete it, nor use it after the next call.
    CategoryCard* show(CategoryCard* card, int width = 1200) {
        // The new card is already built when the old one is deleted here, because the argument is
        // evaluated before the call. In the processor test, for example, the first card is gone as
        // soon as the second is shown.
        holder_.reset(card);
        // The card has no parent layout to grant it a height, so it is asked for the height that
        // suits the width and given exactly that.
        card->resize(width, card->heightForWidth(width));
        card->show();
        // Layout requests and show events wait in the queue; without this run the positions and
        // widths that the tests compare could still be the unsettled ones.
        QApplication::processEvents();
        return card;
    }

    // Searches the whole subtree, not just direct children, and gives null when no such text
    // exists. Some tests rely on that null to prove that a line was left out; where a missing text
    // is a plausible failure, an ASSERT_NE comes before the first use.
    static CardText* textOf(const QWidget* parent, const char* name) {
        return parent->findChild<CardText*>(QLatin1String(name));
    }
    // Matches any widget type by object name, so it finds the row containers. Passing one of these
    // rows to textOf then limits the search to that row, which matters because the names repeat in
    // each row.
    static QList<QWidget*> entries(const QWidget* card, const char* name) {
        return card->findChildren<QWidget*>(QLatin1String(name));
    }
    // Compares with the colour derived from the text's own palette and not with a fixed value, so
    // the check holds whichever theme is set.
    static bool isNormal(const CardText* text) {
        return text->shownColor() == style::bodyTextColor(text->palette());
    }

    // Order matters in this block: members are initialised as declared, so the three doubles have
    // to stand before the services built from them.
    test::FakeClipboard clipboard;
    test::FakeFolderPicker folders;
    test::RecordingDiagnosticLog diagnostics;
    CardServices services{clipboard, folders, diagnostics, nullptr};

private:
    // Declared last and therefore destroyed first: the shown card goes while the doubles and
    // services it was built with still exist.
    std::unique_ptr<CategoryCard> holder_;
};

// Two adapters cover both ends: one with no macOS driver and with both paths, one supported and
// with no paths.
TEST_F(CardsTest, UnsupportedGpuIsRedExceptItsPathValuesAndSaysWhyInItsTooltip) {
    const GpuList gpus = SystemSnapshot::fromJson(Json::parse(R"j({"GPU": {
        "NVIDIA GeForce RTX 4090": {"Device ID": "10DE-2684", "Codename": "AD102",
            "Device Type": "独立显卡", "ACPI Path": "_SB.PCI0.PEG0.PEGP",
            "PCI Path": "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"},
        "Intel(R) UHD Graphics 630": {"Device ID": "8086-3E92", "Codename": "Coffee Lake",
            "Device Type": "核心显卡"}}})j"))
                             .gpu.value();
    CategoryCard* card = show(createGpuCard(gpus, judged(gpus), services));

    EXPECT_EQ(textOf(card, "cardTitle")->text(), QStringLiteral("显卡"));
    // Entries keep the order of the JSON, not the alphabet: NVIDIA comes before Intel, and the
    // indexes below rely on that.
    const auto gpuEntries = entries(card, "gpuEntry");
    ASSERT_EQ(gpuEntries.size(), 2);
    const QWidget* rtx = gpuEntries[0];
    EXPECT_EQ(textOf(rtx, "gpuDeviceId")->text(), QStringLiteral("设备ID:  10DE-2684"));
    EXPECT_EQ(textOf(rtx, "gpuCodename")->text(), QStringLiteral("核心代号: AD102"));
    // The seven names are all the plain texts of the entry; the count of seven further down proves
    // that no other plain text, which could have the wrong colour, has slipped in.
    for (const char* name : {"gpuName", "gpuDeviceId", "gpuCodename", "gpuType", "gpuRange",
                             "gpuAcpiLabel", "gpuPciLabel"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(textOf(rtx, name), nullptr);
        EXPECT_EQ(textOf(rtx, name)->shownColor(), style::kVerdictRed);
    }
    // The values are clickable texts in their own style, not red labels.
    const auto* pci = rtx->findChild<CopyableText*>(QStringLiteral("gpuPciPath"));
    ASSERT_NE(pci, nullptr);
    EXPECT_EQ(pci->value(), QStringLiteral("PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"));
    EXPECT_EQ(rtx->findChild<CopyableText*>(QStringLiteral("gpuAcpiPath"))->value(),
              QStringLiteral("_SB.PCI0.PEG0.PEGP"));
    // Also shows that the two path values are not counted as CardText: with them the total would
    // be nine.
    EXPECT_EQ(rtx->findChildren<CardText*>().size(), 7);
    // The range ends the first line; the tooltip adds the reason.
    const CardText* range = textOf(rtx, "gpuRange");
    EXPECT_EQ(range->text(), QStringLiteral("无原生驱动"));
    EXPECT_EQ(range->y(), textOf(rtx, "gpuType")->y());
    // QRect::right() is the last column inside the rectangle, so a greater x means that the range
    // starts behind the type without overlapping it.
    EXPECT_GT(range->x(), textOf(rtx, "gpuType")->geometry().right());
    EXPECT_EQ(rtx->toolTip(),
              QStringLiteral("无原生驱动\n原因: Ada Lovelace: 没有任何 macOS 版本的驱动"));

    // A supported adapter without paths (the overview tab): normal colour, empty second line.
    const QWidget* uhd = gpuEntries[1];
    EXPECT_TRUE(isNormal(textOf(uhd, "gpuName")));
    EXPECT_TRUE(isNormal(textOf(uhd, "gpuType")));
    EXPECT_TRUE(isNormal(textOf(uhd, "gpuRange")));
    EXPECT_EQ(textOf(uhd, "gpuRange")->text(), QStringLiteral("macOS 10.14–26"));
    // With no reason to give, the tooltip is the range alone, without a trailing line break or an
    // empty reason.
    EXPECT_EQ(uhd->toolTip(), QStringLiteral("macOS 10.14–26"));
    // The label is absent, not merely empty, so the lookup gives null.
    EXPECT_EQ(uhd->findChild<CardText*>(QStringLiteral("gpuAcpiLabel")), nullptr);
    EXPECT_TRUE(uhd->findChildren<CopyableText*>().isEmpty());
}

// A Coffee Lake desktop with its UHD 630 at its PCI path: a machine with a plan.
Json coffeeLakeDesktop() {
    // Parsed anew on each call, so a test may add parts to its copy, as the plan test does with
    // audio, without changing the machine another test gets.
    return Json::parse(R"j({
        "CPU": [{"Manufacturer": "GenuineIntel", "Name": "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz",
                 "Caption": "Intel64 Family 6 Model 158 Stepping 10", "NumberOfCores": 6,
                 "Codename": "Coffee Lake-S",
                 "SIMD Features": "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2"}],
        "Motherboard": {"Chipset": "Z390", "Platform": "Desktop"},
        "GPU": {"Intel(R) UHD Graphics 630": {"Device ID": "8086-3E92", "Codename": "Coffee Lake",
            "Device Type": "核心显卡", "PCI Path": "PciRoot(0x0)/Pci(0x2,0x0)"}}})j");
}

// The plan card: each line with its reason on hover, an unconfirmed choice in red, and the
// button that puts the fragment on the clipboard; no plan where the machine has no range.
TEST_F(CardsTest, ConfigPlanShowsReasonsOnHoverAndCopiesTheFragment) {
    Json machine = coffeeLakeDesktop();
    // The shared machine has no sound device; adding one here leaves the processor, board and
    // graphics that decide the plan as they were.
    machine["Audio"] = Json::parse(R"j({"High Definition Audio": {"Device ID": "10EC-1220",
        "PCI Path": "PciRoot(0x0)/Pci(0x1f,0x3)"}})j");
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(machine);
    const Assessment assessment = assessSnapshot(snapshot);
    CategoryCard* card =
        show(createConfigPlanCard(presentPlan(assessment.plan),
                                  composeEfiFolder(assessment, snapshot, Json(), {}), services));
    EXPECT_EQ(textOf(card, "cardTitle")->text(), QStringLiteral("配置建议"));
    const QList<CardText*> smbios = card->findChildren<CardText*>("planSmbiosItem");
    // The fatal form is needed because both elements are indexed below; going on with a shorter
    // list would read past its end.
    ASSERT_EQ(smbios.size(), 2);
    EXPECT_EQ(smbios[0]->text(), QStringLiteral("iMac19,1"));
    EXPECT_TRUE(smbios[0]->toolTip().contains(QStringLiteral("Coffee Lake 台式机")));
    // macOS 26 on Coffee Lake: no source names the model.
    EXPECT_TRUE(smbios[1]->text().endsWith(QStringLiteral("(未经确认)")));
    EXPECT_EQ(smbios[1]->shownColor(), style::kVerdictRed);
    // The position of the property among the lines is not fixed by the test, so the loop accepts
    // it anywhere. One and the same line must have both the expected start and a tooltip; two
    // lines with half each do not count.
    bool platformId = false;
    for (const CardText* line : card->findChildren<CardText*>("planDevicePropertiesItem")) {
        platformId =
            platformId || (line->text().startsWith(QStringLiteral(
                               "PciRoot(0x0)/Pci(0x2,0x0)  AAPL,ig-platform-id = 07009B3E")) &&
                           !line->toolTip().isEmpty());
    }
    EXPECT_TRUE(platformId);
    for (const CardText* line : card->findChildren<CardText*>("planKextsItem")) {
        // The failing line's text is streamed into the message, since the loop alone would not
        // tell which kext lacks its reason.
        EXPECT_FALSE(line->toolTip().isEmpty()) << line->text().toStdString();
    }

    auto* button = card->findChild<QPushButton*>("copyFragmentButton");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // Exactly one write per click; the text is then checked at both ends of the matter: it is a
    // full XML document, and it carries the first model listed on the card.
    EXPECT_EQ(clipboard.calls, 1);
    EXPECT_TRUE(clipboard.text.contains(QStringLiteral("<string>iMac19,1</string>")));
    EXPECT_TRUE(clipboard.text.startsWith(QStringLiteral("<?xml")));

    // A copy of the same machine with its graphics replaced by a single adapter that has no native
    // driver. As nothing else differs, the missing plan can only come from the graphics.
    SystemSnapshot noGraphics = snapshot;
    GpuList gpus;
    GpuDevice rtx;
    rtx.deviceId = "10DE-2684";
    rtx.deviceType = "独立显卡";
    gpus.insert("NVIDIA GeForce RTX 4090", rtx);
    noGraphics.gpu = gpus;
    const Assessment none = assessSnapshot(noGraphics);
    // The old card is destroyed here, so the earlier list of model texts and the button pointer
    // must not be used below. The variable is reassigned to the new card.
    card = show(createConfigPlanCard(presentPlan(none.plan),
                                     composeEfiFolder(none, noGraphics, Json(), {}), services));
    ASSERT_NE(textOf(card, "planUnavailable"), nullptr);
    EXPECT_TRUE(textOf(card, "planUnavailable")->text().startsWith(QStringLiteral("没有配置建议")));
    // Without a plan there is nothing to copy or save, so both buttons are left out and not just
    // disabled.
    EXPECT_EQ(card->findChild<QPushButton*>("copyFragmentButton"), nullptr);
    EXPECT_EQ(card->findChild<QPushButton*>("saveEfiButton"), nullptr);
}

// "保存 EFI 配置…": a cancelled folder question writes nothing; a chosen folder gets EFI/, and the
// message names the to-do list; a second save asks before the EFI folder already there is moved
// aside, and "No" writes nothing.
TEST_F(CardsTest, ConfigPlanSavesTheEfiFolderAndAsksBeforeMovingOneAside) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(coffeeLakeDesktop());
    const Assessment assessment = assessSnapshot(snapshot);
    // Kept in a variable because the test compares the card with the folder's own list of
    // unconfirmed values.
    const EfiFolder efi = composeEfiFolder(assessment, snapshot, Json(), {});
    CategoryCard* card = show(createConfigPlanCard(presentPlan(assessment.plan), efi, services));
    // What the EFI folder writes without a source's confirmation stands on the card, in red.
    ASSERT_FALSE(efi.unconfirmed.empty());
    // These texts are numbered from 0 in their object names, so the first exists exactly when the
    // list has an entry.
    const CardText* firstUnconfirmed = textOf(card, "planEfiUnconfirmed0");
    ASSERT_NE(firstUnconfirmed, nullptr);
    EXPECT_TRUE(firstUnconfirmed->text().contains(QStringLiteral("未经确认")));
    // The pattern is anchored at both ends and wants digits, so just the numbered lines are
    // counted: one per unconfirmed value, none dropped or merged. The cast is there because Qt
    // sizes are signed and the container's is not.
    EXPECT_EQ(
        static_cast<std::size_t>(
            card->findChildren<CardText*>(QRegularExpression("^planEfiUnconfirmed\\d+$")).size()),
        efi.unconfirmed.size());
    // Removes itself with everything saved into it when the test ends, also after a failed
    // assertion.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A space and Chinese characters in the path check that it survives the trip through the
    // picker's UTF-8 std::string and back to the file system.
    const QString folder = temp.filePath(QStringLiteral("黑苹果 EFI"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Sets the picker's answer first, then clicks, because the click is what makes the card ask.
    // An empty answer means cancelled. The ASSERT macros leave only this lambda, not the test.
    // Looking the button up anew and requiring it to be enabled checks that each earlier attempt,
    // whether cancelled, failed or finished, has left it usable.
    const auto chooseFolder = [&](const QString& answer) {
        folders.answer = answer.toStdString();
        auto* button = card->findChild<QPushButton*>("saveEfiButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // Runs whatever the click queued, so that a message box, if one is due, exists as a child
        // of the card when the next step looks for it.
        QApplication::processEvents();
    };
    // Presses the given button of the named message and returns what it said. EXPECT with an early
    // return replaces ASSERT here, since gtest's fatal macros need a function that returns void.
    const auto closeMessage = [&](const char* name, QMessageBox::StandardButton answer) {
        auto* box = card->findChild<QMessageBox*>(QLatin1String(name));
        EXPECT_NE(box, nullptr) << name;
        if (box == nullptr) {
            return QString();
        }
        // Read before the click, because closing the message may delete the box.
        const QString text = box->text();
        box->button(answer)->click();
        QApplication::processEvents();
        return text;
    };

    // Cancelled: nothing written, nothing said.
    chooseFolder(QString());
    EXPECT_EQ(folders.calls, 1);
    EXPECT_EQ(folders.lastTitle, "选择保存 EFI 的文件夹");
    EXPECT_TRUE(QDir(folder).isEmpty());
    // The absence checks work because a closed message no longer remains under the card; otherwise
    // the later one, after "No", would find the box of the first save.
    EXPECT_EQ(card->findChild<QMessageBox*>("efiSavedMessage"), nullptr);

    // No dialog to be had: said, nothing written.
    folders.fail = true;
    chooseFolder(folder);
    EXPECT_TRUE(closeMessage("efiFolderError", QMessageBox::Ok)
                    .startsWith(QStringLiteral("无法打开选择文件夹的对话框")));
    EXPECT_TRUE(QDir(folder).isEmpty());
    folders.fail = false;

    // The folder is still empty, so this save goes straight through with no question about an
    // older EFI folder.
    chooseFolder(folder);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/EFI/OC/config.plist")));
    const QString saved = closeMessage("efiSavedMessage", QMessageBox::Ok);
    EXPECT_TRUE(saved.contains(QStringLiteral("Quelbo-待办.txt"))) << saved.toStdString();

    chooseFolder(folder);
    // The returned text is not needed; the call itself fails the test if the question never
    // appeared.
    closeMessage("efiReplaceQuestion", QMessageBox::No);
    EXPECT_EQ(card->findChild<QMessageBox*>("efiSavedMessage"), nullptr);
    // Hidden entries are listed too, so a half-written folder with a dotted name left behind by
    // the refused save would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("EFI")});

    chooseFolder(folder);
    closeMessage("efiReplaceQuestion", QMessageBox::Yes);
    EXPECT_TRUE(closeMessage("efiSavedMessage", QMessageBox::Ok)
                    .contains(QStringLiteral("原来的 EFI 文件夹已改名为")));
    // The old folder keeps its content under a new name beside the fresh one. The extra
    // parentheses keep the commas inside the braces from being read as further macro arguments.
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("EFI"), QStringLiteral("EFI-旧")}));
}

// One disk for each outcome: a model on the incompatible list turns its whole line red, a RAID
// connection turns only the interface red, and a plain SATA disk stays normal and has no tooltip.
TEST_F(CardsTest, DiskVerdictsColourTheLineAndTheInterface) {
    const DiskList disks = SystemSnapshot::fromJson(Json::parse(R"j({"Disk": [
        {"FriendlyName": "SAMSUNG MZVLB1T0HALR-000L7", "MediaType": "SSD", "BusType": "NVMe",
         "Size": 1024209543168},
        {"FriendlyName": "ST1000DM010-2EP102", "MediaType": "HDD", "BusType": "RAID",
         "Size": 1000204886016},
        {"FriendlyName": "WDC WDS500G2B0A", "MediaType": "SSD", "BusType": "SATA",
         "Size": 500107862016}]})j"))
                               .disk.value();
    CategoryCard* card = show(createDiskCard(disks));
    const auto lines = entries(card, "diskEntry");
    ASSERT_EQ(lines.size(), 3);

    for (const char* name : {"diskName", "diskMediaType", "diskSize", "diskInterface"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(lines[0], name)->shownColor(), style::kVerdictRed);
        EXPECT_TRUE(isNormal(textOf(lines[2], name)));
    }
    EXPECT_EQ(textOf(lines[0], "diskInterface")->text(), QStringLiteral("接口：NVMe"));
    EXPECT_EQ(lines[0]->toolTip(), QStringLiteral("原因: 该型号 NVMe 硬盘在已知不兼容的列表中"));
    EXPECT_EQ(lines[2]->toolTip(), QString());

    const QWidget* raid = lines[1];
    EXPECT_EQ(textOf(raid, "diskName")->text(), QStringLiteral("ST1000DM010-2EP102"));
    EXPECT_EQ(textOf(raid, "diskMediaType")->text(), QStringLiteral("类型: HDD"));
    // Sizes are divided by 1024 three times and shown with one decimal: 1000204886016 / 1073741824
    // is about 931.51, hence 931.5, though the disk is sold as 1000 GB.
    EXPECT_EQ(textOf(raid, "diskSize")->text(), QStringLiteral("可用: 931.5 GB"));
    EXPECT_EQ(textOf(raid, "diskInterface")->text(), QStringLiteral("接口：RAID(需开启AHCI)"));
    // The disk itself is fine and just its connection has to change, so these three texts must not
    // take the verdict colour.
    for (const char* name : {"diskName", "diskMediaType", "diskSize"}) {
        EXPECT_TRUE(isNormal(textOf(raid, name))) << name;
    }
    EXPECT_EQ(textOf(raid, "diskInterface")->shownColor(), style::kVerdictRed);
    EXPECT_EQ(raid->toolTip(),
              QStringLiteral("原因: 硬盘接在 RAID 或 IDE 模式下, 需在 BIOS 中改为 AHCI 模式"));
}

TEST_F(CardsTest, CpuCardShowsTheInstructionSetLineOnlyForAFirstProcessorWithSimdFeatures) {
    // Each call replaces the card of the call before, so the checks on one card have to be
    // finished before the next is made.
    const auto cpuCard = [this](const char* json) {
        const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(json));
        return show(createCpuCard(snapshot.cpu.value(), judgeParts(snapshot).cpus));
    };

    CategoryCard* empty = cpuCard(R"j({"CPU": []})j");
    EXPECT_EQ(textOf(empty, "cardTitle")->text(), QStringLiteral("CPU"));
    // The title is the only text: an empty list yields no entry and no placeholder.
    EXPECT_EQ(empty->findChildren<CardText*>().size(), 1);

    // Only the second processor has SIMD features. The instruction-set line looks at the first one
    // alone, so it must be missing although the data holds a value.
    CategoryCard* laterOnly = cpuCard(R"j({"CPU": [
        {"Name": "Intel(R) Xeon(R) E5-2680 v4", "Manufacturer": "GenuineIntel",
         "NumberOfCores": 14, "NumberOfLogicalProcessors": 28, "Codename": "Broadwell-EP"},
        {"Name": "Intel(R) Xeon(R) E5-2680 v4", "Manufacturer": "GenuineIntel",
         "NumberOfCores": 14, "NumberOfLogicalProcessors": 28, "SIMD Features": "SSE4.2,AVX2"}]})j");
    EXPECT_EQ(entries(laterOnly, "cpuEntry").size(), 2);
    EXPECT_EQ(textOf(laterOnly, "cpuCores")->text(), QStringLiteral("14核心28线程"));
    EXPECT_EQ(textOf(laterOnly, "cpuCodename")->text(), QStringLiteral("Broadwell-EP"));
    EXPECT_EQ(textOf(laterOnly, "cpuSimd"), nullptr);
    // How macOS runs on each processor ends its line, uncoloured; the tooltip adds the reason.
    const CardText* support = textOf(entries(laterOnly, "cpuEntry")[0], "cpuRange");
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->text(), QStringLiteral("需要伪装 CPUID, macOS 10.11–26"));
    EXPECT_TRUE(isNormal(support));
    EXPECT_EQ(entries(laterOnly, "cpuEntry")[0]->toolTip(),
              support->text() +
                  QStringLiteral("\n原因: Broadwell-E 需要把 CPUID 伪装为 Broadwell 并开启 "
                                 "AppleXcpmExtraMsrs"));

    // Leaves out the thread count and the codename on purpose, to show what the card prints for
    // absent fields.
    CategoryCard* detailed = cpuCard(R"j({"CPU": [
        {"Name": "AMD Ryzen 7 5800X 8-Core Processor", "Manufacturer": "AuthenticAMD",
         "Caption": "AMD64 Family 25 Model 33 Stepping 0",
         "NumberOfCores": 8, "NumberOfEnabledCore": 8, "VirtualizationFirmwareEnabled": true,
         "SIMD Features": "SSE4.2,AVX,AVX2"}]})j");
    EXPECT_EQ(textOf(detailed, "cpuSimd")->text(), QStringLiteral("指令集:  SSE4.2,AVX,AVX2"));
    EXPECT_EQ(textOf(detailed, "cpuVirtualization")->text(), QStringLiteral("虚拟化:  已启用"));
    // Missing counts print as empty texts around the fixed words.
    EXPECT_EQ(textOf(detailed, "cpuCores")->text(), QStringLiteral("8核心线程"));
    // The text widget is there but empty, unlike the instruction-set line above, which is not
    // created at all.
    EXPECT_EQ(textOf(detailed, "cpuCodename")->text(), QString());
    EXPECT_EQ(textOf(detailed, "cpuRange")->text(), QStringLiteral("需要内核补丁, macOS 10.13–26"));
    // The instruction-set line has no notes.
    EXPECT_EQ(entries(detailed, "cpuSimdLine")[0]->toolTip(), QString());
}

// A wired and a wireless adapter share one row layout, and the text right of the block is the
// driver in both cases.
TEST_F(CardsTest, NetworkDriverOrWirelessSupportStandsThirtyUnitsRightOfItsBlock) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({"Network": {
        "Realtek PCIe GbE Family Controller": {"Device ID": "10EC-8168", "SubClass": "0",
            "ACPI Path": "_SB.PCI0.RP03.PXSX"},
        "Intel(R) Wi-Fi 6 AX200 160MHz": {"Device ID": "8086-2723", "SubClass": "128"}}})j"));
    CategoryCard* card =
        show(createNetworkCard(*snapshot.network, judgeParts(snapshot).network, services));
    // Rows follow the order of the JSON, so Realtek is first although Intel would sort before it.
    const auto rows = entries(card, "networkEntry");
    ASSERT_EQ(rows.size(), 2);

    const CardText* driver = textOf(rows[0], "networkDriver");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->text(), QStringLiteral("RealtekRTL8111"));
    EXPECT_EQ(driver->shownColor(), style::kVerdictGreen);
    const QWidget* block = rows[0]->findChild<QWidget*>(QStringLiteral("networkBlock"));
    // right() is the last column inside the block, so the free space is left - right - 1. A block
    // ending at column 199 and a driver starting at 230 give 230 - 199 - 1 = 30. Both positions
    // are relative to the parent widget, so the sum holds only while the two share one.
    EXPECT_EQ(driver->geometry().left() - block->geometry().right() - 1, 30);
    EXPECT_EQ(textOf(rows[0], "networkKind")->text(), QStringLiteral("有线网卡"));
    EXPECT_EQ(textOf(rows[0], "networkDeviceId")->text(), QStringLiteral("设备ID: 10EC-8168"));
    // Only the path that is present is shown.
    EXPECT_NE(textOf(rows[0], "networkAcpiLabel"), nullptr);
    EXPECT_EQ(textOf(rows[0], "networkPciLabel"), nullptr);

    // The wired adapter is judged without a reason, so there is no tooltip and no bare reason
    // prefix.
    EXPECT_EQ(rows[0]->toolTip(), QString());

    // A wireless adapter shows its support where the wired driver stands, the reason as tooltip.
    EXPECT_EQ(textOf(rows[1], "networkKind")->text(), QStringLiteral("WiFi"));
    const CardText* wifi = textOf(rows[1], "networkDriver");
    ASSERT_NE(wifi, nullptr);
    EXPECT_EQ(wifi->text(), QStringLiteral("AirportItlwm"));
    EXPECT_EQ(wifi->shownColor(), style::kVerdictGreen);
    EXPECT_EQ(rows[1]->toolTip(),
              QStringLiteral("原因: Intel 无线网卡, 需要社区驱动 AirportItlwm"));
}

// Differs from the graphics card, which leaves the path line empty: here both labels and both
// clickable values exist even when the adapter has no path.
TEST_F(CardsTest, BluetoothAdapterWithoutPathsStillOffersBothEmptyValues) {
    const SystemSnapshot snapshot = SystemSnapshot::fromJson(Json::parse(R"j({"Bluetooth": {
        "Intel(R) Wireless Bluetooth(R)": {"Device ID": "8087-0029"}}})j"));
    CategoryCard* card =
        show(createBluetoothCard(*snapshot.bluetooth, judgeParts(snapshot).bluetooth, services));

    EXPECT_EQ(textOf(card, "bluetoothDeviceId")->text(), QStringLiteral("设备ID:  8087-0029"));
    EXPECT_EQ(textOf(card, "bluetoothDriver")->text(), QStringLiteral("IntelBluetoothFirmware"));
    EXPECT_EQ(textOf(card, "bluetoothDriver")->shownColor(), style::kVerdictGreen);
    EXPECT_EQ(entries(card, "bluetoothEntry")[0]->toolTip(),
              QStringLiteral("原因: Intel 蓝牙, 需要社区驱动 IntelBluetoothFirmware"));
    EXPECT_EQ(textOf(card, "bluetoothAcpiLabel")->text(), QStringLiteral("ACPI Path:"));
    EXPECT_EQ(textOf(card, "bluetoothPciLabel")->text(), QStringLiteral("PCI Path:"));
    auto* acpi = card->findChild<CopyableText*>(QStringLiteral("bluetoothAcpiPath"));
    auto* pci = card->findChild<CopyableText*>(QStringLiteral("bluetoothPciPath"));
    ASSERT_NE(acpi, nullptr);
    ASSERT_NE(pci, nullptr);
    EXPECT_EQ(pci->value(), QString());
    // Empty, yet wide enough to be clicked.
    EXPECT_GE(acpi->width(), 20);
    // A marker, so that copying an empty value can be told from copying nothing: only a real write
    // turns it into an empty string.
    clipboard.text = QStringLiteral("before");
    // Clicks near the top left corner, inside the minimum width checked above; the value has no
    // text to aim at.
    QTest::mouseClick(acpi, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clipboard.calls, 1);
    EXPECT_EQ(clipboard.text, QString());
}

// Each case lists every text of the card in child order, so an extra, missing or misplaced line
// fails too.
TEST_F(CardsTest, MotherboardLeavesOutAnEmptyProductAndAnUnknownBrandsChineseName) {
    struct Case {
        const char* json;
        QStringList texts;
    };
    const Case cases[] = {
        {R"j({"Manufacturer": "ASUSTeK COMPUTER INC.", "Product": "ROG STRIX Z390-E GAMING",
             "Chipset": "Z390"})j",
         {"主板", "品牌: ASUSTeK", "(华硕)", "型号: ROG STRIX Z390-E GAMING", "芯片组: Z390"}},
        {R"j({"Manufacturer": "Quanta Computer Inc.", "Product": "", "Chipset": "HM170"})j",
         {"主板", "品牌: Quanta", "芯片组: HM170"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CategoryCard* card =
            show(createMotherboardCard(MotherboardInfo::fromJson(Json::parse(c.json))));
        QStringList texts;
        for (const CardText* text : card->findChildren<CardText*>()) {
            texts << text->text();
        }
        EXPECT_EQ(texts, c.texts);
    }
}

// The first monitor has every optional field, the second none of them.
TEST_F(CardsTest, MonitorShowsRefreshSizeAndEdidOnlyWhenPresent) {
    const MonitorList monitors = SystemSnapshot::fromJson(Json::parse(R"j({"Monitor": {
        "DELL U2720Q": {"Connector Type": "DisplayPort", "Resolution": "2560x1440",
            "CurrentRefreshRate": "144", "Size": "27", "Connected GPU": "NVIDIA GeForce RTX 3080",
            "EDID": {"StrEDID": "00FFFFFFFFFFFF0010AC"}},
        "Generic PnP Monitor": {"Connector Type": "HDMI", "Resolution": "1920x1080",
            "Connected GPU": "Intel(R) UHD Graphics 630"}}})j"))
                                     .monitor.value();
    CategoryCard* card = show(createMonitorCard(monitors, services));
    const auto rows = entries(card, "monitorEntry");
    ASSERT_EQ(rows.size(), 2);

    EXPECT_EQ(textOf(rows[0], "monitorName")->text(), QStringLiteral("型号: DELL U2720Q"));
    EXPECT_EQ(textOf(rows[0], "monitorConnector")->text(), QStringLiteral("接口类型: DisplayPort"));
    EXPECT_EQ(textOf(rows[0], "monitorResolution")->text(),
              QStringLiteral("分辨率: 2560x1440 @ 144 Hz (27英寸)"));
    EXPECT_EQ(textOf(rows[0], "monitorGpu")->text(),
              QStringLiteral("连接显卡: NVIDIA GeForce RTX 3080"));
    EXPECT_EQ(textOf(rows[0], "monitorEdidLabel")->text(), QStringLiteral("EDID:  "));
    const auto* edid = rows[0]->findChild<CopyableText*>(QStringLiteral("monitorEdid"));
    ASSERT_NE(edid, nullptr);
    EXPECT_EQ(edid->value(), QStringLiteral("00FFFFFFFFFFFF0010AC"));
    EXPECT_EQ(edid->width(), 200);

    // Without rate and size the line ends after the resolution, with no stray "@" or brackets.
    EXPECT_EQ(textOf(rows[1], "monitorResolution")->text(), QStringLiteral("分辨率: 1920x1080"));
    EXPECT_EQ(textOf(rows[1], "monitorEdidLabel"), nullptr);
    EXPECT_TRUE(rows[1]->findChildren<CopyableText*>().isEmpty());
}

TEST_F(CardsTest, SmallCardsPrintTheirRecords) {
    const SystemSnapshot s = SystemSnapshot::fromJson(Json::parse(R"j({
        "Memory": [{"Capacity": 17179869184, "SMBIOSMemoryType": 26, "ConfiguredClockSpeed": 3200,
                    "Manufacturer": "Kingston", "DeviceLocator": "DIMM1"},
                   {"Capacity": 8589934592, "SMBIOSMemoryType": 24}],
        "DiskController": {"  Standard NVM Express Controller ": {"Device ID": "144D-A808",
            "PCI Path": "PciRoot(0x0)/Pci(0x1D,0x0)/Pci(0x0,0x0)"}},
        "Audio": {"Realtek High Definition Audio": {"Device ID": "10EC-1220"}},
        "HPET": {"ACPI Path": "_SB.PCI0.LPCB.HPET"},
        "OperatingSystem": {"Caption": "Microsoft Windows 11 专业版", "OSArchitecture": "64 位"},
        "Motherboard": {"Platform": "Desktop"}})j"));
    // Collects the plain texts in child order as copies, so the result outlives the card.
    // Clickable values are not CardText and so are missing from the lists: a path label appears
    // there without its path.
    const auto texts = [](const QWidget* card) {
        QStringList all;
        for (const CardText* text : card->findChildren<CardText*>()) {
            all << text->text();
        }
        return all;
    };

    // 17179869184 bytes are 16 * 1024^3, hence 16G, and 8589934592 give 8G. The second module
    // lacks clock, maker and slot: the unit stays alone and the other two become empty texts, so
    // each module always takes five places.
    EXPECT_EQ(texts(show(createMemoryCard(*s.memory))),
              (QStringList{"内存", "16G", "DDR4", "3200MHz", "Kingston", "DIMM1", "8G", "DDR3",
                           "MHz", "", ""}));

    // The spaces around the name in the JSON are trimmed. Both path labels appear though only the
    // PCI path is given, and the ACPI value is simply empty.
    CategoryCard* controllers = show(createStorageControllerCard(*s.diskController, services));
    EXPECT_EQ(texts(controllers), (QStringList{" 存储\n控制器", "Standard NVM Express Controller",
                                               "设备ID: 144D-A808", "ACPI Path:", "PCI Path:"}));
    EXPECT_EQ(controllers->findChild<CopyableText*>(QStringLiteral("controllerAcpiPath"))->value(),
              QString());
    // The two-line title is shown whole.
    EXPECT_EQ(textOf(controllers, "cardTitle")->shownLines(), (QStringList{" 存储", "控制器"}));

    // The codec name in the last text belongs to the device ID 10EC-1220. With no paths given,
    // this card adds no path labels, unlike the controller card.
    EXPECT_EQ(texts(show(createAudioCard(*s.audio, services))),
              (QStringList{"声卡", "Realtek High Definition Audio", "设备ID: 10EC-1220",
                           "型号: Realtek ALC1220 (支持)"}));

    // The device has no name in its data and is shown as Unknown; only the label of the path it
    // has is added, so the nameless lookup below can find just that one value.
    CategoryCard* devices = show(createSystemDevicesCard(*s.hpet, services));
    EXPECT_EQ(texts(devices), (QStringList{"系统设备", "Unknown", "ACPI Path:"}));
    EXPECT_EQ(devices->findChild<CopyableText*>()->value(), QStringLiteral("_SB.PCI0.LPCB.HPET"));

    // The platform comes from the motherboard, which is passed as a pointer because it may be
    // absent. Null drops that first text and leaves the others unchanged.
    EXPECT_EQ(texts(show(createOperatingSystemCard(*s.operatingSystem, &*s.motherboard))),
              (QStringList{"Desktop", "Microsoft Windows 11 专业版", "64 位"}));
    EXPECT_EQ(texts(show(createOperatingSystemCard(*s.operatingSystem, nullptr))),
              (QStringList{"Microsoft Windows 11 专业版", "64 位"}));
}

TEST_F(CardsTest, TitleIsBlueBoldAndTwentyUnitsLeftOfTheEntries) {
    const DiskList disks{
        DiskInfo::fromJson(Json{{"BusType", "SATA"}, {"FriendlyName", "WDC WDS500G2B0A"}})};
    CategoryCard* card = show(createDiskCard(disks));
    const CardText* title = textOf(card, "cardTitle");
    EXPECT_EQ(title->shownColor(), style::kVerdictBlue);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 15);
    const QWidget* line = entries(card, "diskEntry").front();
    // Title and line may have different parents, so both are mapped to the card before
    // subtracting. A title at 16 that is 60 wide would need the line at 96, as 96 - 16 - 60 = 20.
    EXPECT_EQ(line->mapTo(card, QPoint(0, 0)).x() - title->mapTo(card, QPoint(0, 0)).x() -
                  title->width(),
              20);
}

TEST_F(CardsTest, LongNamesWrapAtFiveHundredAndWideContentScrollsSideways) {
#ifdef _WIN32
    GTEST_SKIP() << "the widths it checks are those of the Linux fonts; Wine's offscreen fonts "
                    "measure text differently";
#endif
    // A run of 120 letters without a space offers no place to break between words, so the name
    // must also be broken inside one.
    const std::string longName(120, 'W');
    GpuList gpus;
    gpus.insert(longName + " Graphics Adapter With A Very Long Name Indeed",
                GpuDevice::fromJson(Json{{"Device ID", "1002-73BF"},
                                         {"ACPI Path", "_SB.PCI0.GPP0.SWUS.SWDS.VGA"},
                                         {"PCI Path", "PciRoot(0x0)/Pci(0x1,0x1)/Pci(0x0,0x0)/"
                                                      "Pci(0x0,0x0)/Pci(0x0,0x0)"}}));
    // At 400 the card is narrower than the 500 the name may take, which forces the sideways
    // scrolling checked below.
    CategoryCard* card = show(createGpuCard(gpus, judged(gpus), services), 400);

    const CardText* name = textOf(card, "gpuName");
    EXPECT_EQ(name->width(), 500);
    EXPECT_GE(name->shownLines().size(), 2);
    // Wrapping must keep the full name; an ellipsis would mean that part of it was cut off.
    EXPECT_FALSE(name->shownLines().join(QString()).contains(QStringLiteral("…")));

    // Wider than the card: a scroll bar under the content, which keeps its full height.
    QScrollArea* scroller = card->scroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0);
    // The scroll bar must add to the card's height and not take its space from the content, or the
    // lowest line would be hidden.
    EXPECT_GE(scroller->viewport()->height(), scroller->widget()->minimumSizeHint().height());
    const auto* pci = card->findChild<CopyableText*>(QStringLiteral("gpuPciPath"));
    // A path is never wrapped: its one shown line equals the complete value, however far it
    // reaches past the card.
    EXPECT_EQ(pci->shownLines(),
              QStringList{QString::fromStdString(*gpus.begin()->second.pciPath)});

    // A wide card needs no scroll bar.
    CategoryCard* wide = show(createGpuCard(gpus, judged(gpus), services), 1600);
    EXPECT_FALSE(wide->scroller()->horizontalScrollBar()->isVisible());
}

TEST_F(CardsTest, BorderFollowsTheTheme) {
    // The palette belongs to the whole application and would leak into the tests that follow, so
    // it is saved here and put back at the end. The checks between are non-fatal, so a wrong
    // colour cannot skip the restoring.
    const QPalette before = QApplication::palette();
    // An empty memory list is enough, as the border does not depend on the content.
    CategoryCard* card = show(createMemoryCard({}));

    QApplication::setPalette(themePalette(true));
    // Lets queued palette changes reach the card before its border is read.
    QApplication::processEvents();
    EXPECT_EQ(card->borderColor(), QColor(0x47, 0x47, 0x47));
    QApplication::setPalette(themePalette(false));
    QApplication::processEvents();
    EXPECT_EQ(card->borderColor(), QColor(0xD8, 0xD8, 0xD8));
    QApplication::setPalette(before);
}

TEST_F(CardsTest, ConclusionCardLeadsWithTheRangeInItsColourAndNamesWhyOnHover) {
    // A Haswell desktop with its HD 4600 alone: green range, the graphics limit it.
    CategoryCard* runs =
        show(createConclusionCard(conclusionOf(SystemSnapshot::fromJson(Json::parse(R"j({
        "CPU": [{"Name": "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz", "Manufacturer": "GenuineIntel",
                 "Codename": "Haswell"}],
        "Motherboard": {"Platform": "Desktop"},
        "GPU": {"Intel(R) HD Graphics 4600": {"Device ID": "8086-0412", "Codename": "Haswell",
                                              "Device Type": "核心显卡"}}})j")))));
    EXPECT_EQ(textOf(runs, "cardTitle")->text(), QStringLiteral("结论"));
    const CardText* headline = textOf(runs, "conclusionHeadline");
    EXPECT_EQ(headline->text(), QStringLiteral("可以运行 macOS 10.9–12"));
    EXPECT_EQ(headline->shownColor(), style::kVerdictGreen);
    // Compared with the item's size and not with a number, so the fonts may change as long as the
    // headline stays the larger.
    EXPECT_GT(headline->font().pixelSize(),
              textOf(runs, "conclusionLimitsItem")->font().pixelSize());
    const CardText* limit = textOf(runs, "conclusionLimitsItem");
    EXPECT_TRUE(limit->text().startsWith(QStringLiteral("受限于 Intel(R) HD Graphics 4600: ")));
    // The line on the card names the limiting part; the tooltip carries the full reason, whose
    // range 10.9–12 is the very one in the headline.
    EXPECT_EQ(limit->toolTip(), QStringLiteral("Haswell: macOS 自带驱动, macOS 10.9–12"));
    // The limiting parts carry no section title; the others do.
    EXPECT_EQ(textOf(runs, "conclusionLimitsTitle"), nullptr);

    // Nothing drives a display: red, and the section says what to buy.
    CategoryCard* none =
        show(createConclusionCard(conclusionOf(SystemSnapshot::fromJson(Json::parse(R"j({
        "CPU": [{"Name": "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz", "Manufacturer": "GenuineIntel",
                 "Codename": "Coffee Lake-S"}],
        "Motherboard": {"Platform": "Desktop"},
        "GPU": {"NVIDIA GeForce RTX 3070": {"Device ID": "10DE-2484", "Codename": "Nvidia (GA104)",
                                           "Device Type": "独立显卡"}}})j")))));
    EXPECT_EQ(textOf(none, "conclusionHeadline")->shownColor(), style::kVerdictRed);
    EXPECT_EQ(textOf(none, "conclusionActionsTitle")->text(), QStringLiteral("安装前必须处理:"));
    EXPECT_TRUE(textOf(none, "conclusionActionsItem")
                    ->text()
                    .startsWith(QStringLiteral("换一块受支持的独立显卡")));
}

} // namespace
} // namespace quelbo
