// Pictures of both tabs of a whole machine, light and dark, in a small and a wide window,
// written as PNG files into the build tree so that a person can look at the result. The test
// also checks what a picture would show wrong: cut texts and cards wider than the page.

#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "shell/theme.h"
#include "support/canned_detection.h"
#include "support/canned_detection_rig.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "ui/category_card.h"
#include "ui/copyable_text.h"
#include "ui/detection_page.h"
#include "ui/home_page.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quelbo {
namespace {

// A desktop PC as the detail tab detects it.
const char* const kDetailMachine = R"j({
  "CPU": [{"Manufacturer": "GenuineIntel", "Name": "Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz",
           "NumberOfCores": 8, "NumberOfEnabledCore": 8, "NumberOfLogicalProcessors": 16,
           "VirtualizationFirmwareEnabled": true, "Codename": "Coffee Lake-S",
           "SIMD Features": "SSE,SSE2,SSE3,SSSE3,SSE4.1,SSE4.2,AVX,AVX2,FMA3"}],
  "Motherboard": {"Manufacturer": "ASUSTeK COMPUTER INC.", "Product": "ROG STRIX Z390-E GAMING",
                  "Chipset": "Z390", "Platform": "Desktop"},
  "Monitor": {
    "VG279QM": {"Size": "27", "Connector Type": "DisplayPort", "Resolution": "1920x1080",
                "CurrentRefreshRate": "280", "Connected GPU": "NVIDIA GeForce RTX 4090",
                "EDID": {"StrEDID": "00FFFFFFFFFFFF0006B32127010101010E210103803C2278EA9B95A5574EA3260C5054B7EF0081C081CF8100810FD1C0D1D9D1E8D1FC023A801871382D40582C450056502100001E000000FD0030F01EFF3C000A202020202020000000FC005647323739514D0A2020202020000000FF0052344C4D51533033393339320A0130020346F15190010203111213040E0F1D1E1F3F406061230907078301000067030C002000382E68D85DC40178800002681A0000010128F0E6E305DF01E6060701606000E2006AD60980A0205E63101060620856502100001A23E88078703887402020980C56502100001A000000000000000000000000000000000000000000AA"}},
    "Generic PnP Monitor": {"Connector Type": "HDMI", "Resolution": "1920x1080",
                            "Connected GPU": "Intel(R) UHD Graphics 630"}},
  "Memory": [
    {"Capacity": 17179869184, "ConfiguredClockSpeed": 3200, "DeviceLocator": "ChannelA-DIMM1",
     "Manufacturer": "Kingston", "SMBIOSMemoryType": 26},
    {"Capacity": 17179869184, "ConfiguredClockSpeed": 3200, "DeviceLocator": "ChannelB-DIMM1",
     "Manufacturer": "Kingston", "SMBIOSMemoryType": 26}],
  "Disk": [
    {"FriendlyName": "SAMSUNG MZVLB1T0HALR-000L7", "MediaType": "SSD", "BusType": "NVMe",
     "Size": 1024209543168},
    {"FriendlyName": "ST1000DM010-2EP102", "MediaType": "HDD", "BusType": "RAID",
     "Size": 1000204886016}],
  "DiskController": {
    "Standard NVM Express Controller": {"Device ID": "144D-A808",
        "ACPI Path": "_SB.PCI0.RP09.PXSX", "PCI Path": "PciRoot(0x0)/Pci(0x1D,0x0)/Pci(0x0,0x0)"},
    "Intel(R) Chipset SATA/PCIe RST Premium Controller": {"Device ID": "8086-2822",
        "ACPI Path": "_SB.PCI0.SAT0", "PCI Path": "PciRoot(0x0)/Pci(0x17,0x0)"}},
  "GPU": {
    "NVIDIA GeForce RTX 4090": {"Device ID": "10DE-2684", "Manufacturer": "NVIDIA",
        "Codename": "AD102", "Device Type": "独立显卡", "ACPI Path": "_SB.PCI0.PEG0.PEGP",
        "PCI Path": "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)", "Above4GDecode": "1"},
    "Intel(R) UHD Graphics 630": {"Device ID": "8086-3E98", "Manufacturer": "Intel",
        "Codename": "Coffee Lake", "Device Type": "核心显卡", "ACPI Path": "_SB.PCI0.GFX0",
        "PCI Path": "PciRoot(0x0)/Pci(0x2,0x0)", "Above4GDecode": "0"}},
  "Network": {
    "Intel(R) Ethernet Connection (7) I219-V": {"Device ID": "8086-15BC", "SubClass": "0",
        "ACPI Path": "_SB.PCI0.GLAN", "PCI Path": "PciRoot(0x0)/Pci(0x1F,0x6)"},
    "Intel(R) Wi-Fi 6 AX200 160MHz": {"Device ID": "8086-2723", "SubClass": "128",
        "ACPI Path": "_SB.PCI0.RP05.PXSX", "PCI Path": "PciRoot(0x0)/Pci(0x1C,0x4)/Pci(0x0,0x0)"}},
  "Audio": {
    "Realtek High Definition Audio": {"Device ID": "10EC-1220",
        "Audio Endpoints": "[Speakers, Headphones]", "ACPI Path": "_SB.PCI0.HDAS",
        "PCI Path": "PciRoot(0x0)/Pci(0x1F,0x3)"},
    "NVIDIA High Definition Audio": {"Device ID": "10DE-00A5"}},
  "Bluetooth": {
    "Intel(R) Wireless Bluetooth(R)": {"Device ID": "8087-0029"}},
  "OperatingSystem": {"Caption": "Microsoft Windows 11 专业版", "OSArchitecture": "64 位",
                      "BuildNumber": "22631"},
  "AHCI": true,
  "HPET": {"Name": "高精度事件计时器", "ACPI Path": "_SB.PCI0.LPCB.HPET"},
  "SecureBoot": false,
  "CSM": true
})j";

// The same machine as the overview tab detects it: fewer categories, no paths.
Json overviewMachine() {
    // Parses a fresh copy, so the erasures below leave the detail tab's data as it is. Eleven of
    // the fifteen categories remain.
    Json json = Json::parse(kDetailMachine);
    for (const char* key : {"Monitor", "DiskController", "Bluetooth", "HPET"}) {
        json.erase(key);
    }
    json["CPU"][0].erase("SIMD Features");
    for (const char* category : {"GPU", "Network", "Audio"}) {
        // The loop variable refers to the device inside json, so erasing changes the document
        // itself. Erasing a key that a device lacks does nothing, which is why one list of keys
        // serves all three categories although only the network devices have a SubClass.
        for (auto& [name, device] : json[category].items()) {
            device.erase("ACPI Path");
            device.erase("PCI Path");
            device.erase("SubClass");
        }
    }
    return json;
}

// SetUp stores one snapshot for each tab before a window exists, and the test then opens windows
// on that store and measures and photographs them. No detection has to run, so the pictures depend
// only on the JSON above and on the theme and size.
class CardScreenshots : public ::testing::Test, protected test::CannedDetectionRig {
protected:
    // An empty machine: the stored snapshots are all the pages show.
    CardScreenshots() : CannedDetectionRig(std::make_shared<test::CannedMachine>()) {}

    void SetUp() override {
        ASSERT_TRUE(profile.isValid());
        // applyTheme is given the application object, which outlives this test. Palette and font
        // are therefore saved before the first theme is applied, and TearDown puts them back so
        // that later tests in the same process start from the same look.
        savedPalette = QApplication::palette();
        savedFont = QApplication::font();
        // The JSON passes through SystemSnapshot and back, so the stored text has the form that
        // the snapshot type itself writes, not the hand-written layout above.
        store.entries["kSystemInfoKey"] =
            toCompactJson(SystemSnapshot::fromJson(Json::parse(kDetailMachine)).toJson());
        store.entries["kSystemInfoOverviewKey"] =
            toCompactJson(SystemSnapshot::fromJson(overviewMachine()).toJson());
        // mkpath also succeeds when the folder already exists, so repeated runs write into the
        // same one. A failure here ends the set-up, and the test body does not run.
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUELBO_SCREENSHOT_DIR)));
    }
    void TearDown() override {
        QApplication::setPalette(savedPalette);
        QApplication::setFont(savedFont);
    }

    // Qt picks the image format from the .png suffix. A failed write is reported with its path but
    // does not stop the test, so the remaining pictures are still taken.
    static void save(const QPixmap& picture, const QString& name) {
        const QString path = QStringLiteral(QUELBO_SCREENSHOT_DIR "/") + name + ".png";
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    // Nothing of a card may be out of reach: its texts are whole, it fits the page's width,
    // and whatever is wider than the card scrolls sideways within it.
    static void expectReadable(const DetectionPage& page) {
        // The viewport's width is what cards can really use, since it leaves out the frame and a
        // vertical scroll bar that takes up room.
        const auto* list = page.findChild<QScrollArea*>(QStringLiteral("cardsView"));
        const int pageWidth = list->viewport()->width();
        const auto cards = page.findChildren<CategoryCard*>();
        // Without a minimum, a page with no cards would pass the loop below without checking
        // anything.
        EXPECT_GE(cards.size(), 9);
        for (const CategoryCard* card : cards) {
            SCOPED_TRACE(card->objectName().toStdString());
            // Maps the card's right edge into the coordinates of the scrolled list: a card at x =
            // 16 that is 700 wide gives 716, which must not exceed the viewport's width.
            EXPECT_LE(card->mapTo(list->widget(), QPoint(card->width(), 0)).x(), pageWidth);
            if (const QScrollArea* scroller = card->scroller()) {
                const QWidget* content = scroller->widget();
                // Height has to fit without scrolling, while width may be reached by scrolling.
                // The viewport's width plus the scroll bar's maximum is the farthest content that
                // can be brought into view: 700 wide with a maximum of 200 reaches 900, enough for
                // content that needs 900 but not 901.
                EXPECT_GE(scroller->viewport()->height(), content->minimumSizeHint().height());
                EXPECT_GE(scroller->viewport()->width() +
                              scroller->horizontalScrollBar()->maximum(),
                          content->minimumSizeHint().width());
            }
        }
        // Paths are shown whole on one line; only the long EDID is cut to its box.
        for (const CopyableText* value : page.findChildren<CopyableText*>()) {
            if (value->objectName() != QStringLiteral("monitorEdid")) {
                // Comparing with a list of exactly one string catches both faults at once: a
                // wrapped value gives more than one line, and a shortened one gives a different
                // text.
                EXPECT_EQ(value->shownLines(), QStringList{value->value()})
                    << value->objectName().toStdString();
            }
        }
        for (const ElidedLabel* text : page.findChildren<ElidedLabel*>()) {
            // isVisible is true only when the window and every parent are shown too, so this check
            // needs the window shown and the page's tab selected first. Otherwise all labels would
            // be skipped.
            if (!text->isVisible()) {
                continue;
            }
            // Looks for the single ellipsis character in the lines as drawn, not in the full text.
            // A label whose own text held that character would fail as well, so the sample data
            // must not use it.
            EXPECT_FALSE(text->shownLines().join(QString()).contains(QStringLiteral("…")))
                << text->objectName().toStdString() << ": " << text->text().toStdString();
        }
    }

    QTemporaryDir profile;
    // These doubles are passed to showHome. As fixture members they outlive each window, which is
    // local to the test's loop.
    test::FakeClipboard clipboard;
    test::FakeFolderPicker folders;
    QPalette savedPalette;
    QFont savedFont;
};

TEST_F(CardScreenshots, BothTabsInBothThemesAtSmallAndWideSizes) {
    // The cast gives null unless the running application is a QApplication, so the test program
    // must have created one before this test starts.
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // Two themes, two sizes and two tabs with three pictures each make 24 files. The theme is set
    // before the windows are built, so no window has to change its look while open.
    for (const bool dark : {false, true}) {
        applyTheme(app, dark);
        for (const QSize size : {QSize(800, 600), QSize(1440, 900)}) {
            MainWindow window;
            HomePage* home = window.showHome(service, keeper, store, clipboard, folders, diagnostics);
            window.resize(size);
            window.show();
            for (const int tab : {0, 1}) {
                home->tabBar()->setCurrentIndex(tab);
                // Selecting a tab and resizing leave layout work in the event queue. It has to be
                // done before anything is measured or grabbed, or the sizes would be those of an
                // earlier layout.
                QApplication::processEvents();
                const DetectionPage* page = home->page(tab);
                ASSERT_NE(page, nullptr);
                // A page still showing progress has not settled on its stored snapshot, so
                // measuring it would say nothing about the cards.
                ASSERT_FALSE(page->showsProgress());
                SCOPED_TRACE(page->objectName().toStdString());
                SCOPED_TRACE(size.width());
                expectReadable(*page);

                // The two-argument arg call fills %1 and %2 together, then the size follows, as in
                // "overview-dark-800x600". Every loop variable is part of the name, so no picture
                // overwrites another.
                const QString name =
                    QStringLiteral("%1-%2-%3x%4")
                        .arg(tab == 0 ? "overview" : "detail", dark ? "dark" : "light")
                        .arg(size.width())
                        .arg(size.height());
                save(window.grab(), name);
                // Scrolled to the end, where the floating button sits over the list.
                auto* list = page->findChild<QScrollArea*>(QStringLiteral("cardsView"));
                // The maximum is right only once the list has been laid out, which the earlier
                // processEvents call saw to. The next call lets the scrolled position take effect
                // before the grab.
                list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
                QApplication::processEvents();
                save(window.grab(), name + QStringLiteral("-end"));
                // The last item can be brought out from under the floating button.
                const auto* panel = page->findChild<QWidget*>(QStringLiteral("biosSettingsPanel"));
                const auto* button = page->findChild<QWidget*>(QStringLiteral("redetectButton"));
                // Valid only while the list is scrolled to its end. The panel's bottom edge is
                // mapped into the page's coordinates and may touch the button's top but not pass
                // it: with the button at 530, a bottom of 530 passes and 531 fails.
                EXPECT_LE(panel->mapTo(page, QPoint(0, panel->height())).y(), button->y());
                // Back to the top once the end position has been measured. The grab that follows
                // is of the list widget itself, so it is not clipped to the viewport.
                list->verticalScrollBar()->setValue(0);
                // The whole list, also the part below the window's bottom edge.
                save(page->findChild<QWidget*>(QStringLiteral("cardList"))->grab(),
                     name + QStringLiteral("-list"));
            }
        }
    }
}

} // namespace
} // namespace quelbo
