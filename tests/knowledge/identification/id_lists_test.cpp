#include "knowledge/identification/id_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>

namespace quelbo {
namespace {

// A small list in the published format: comments, blank lines, subsystem lines that share a
// device's first digits, a repeated device and a repeated vendor, and class sections.
constexpr std::string_view kSample = "#\n"
                                     "#\tList of PCI ID's\n"
                                     "\n"
                                     "\t1234  device before any vendor\n"
                                     "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
                                     "\t1681  Rembrandt [Radeon 680M]\n"
                                     "\t\t1681 0001  Subsystem that must not win\n"
                                     "# a comment inside the block\n"
                                     "\t67df  Ellesmere  [Radeon RX 470/480]  \n"
                                     "\t67df  Ellesmere [Radeon RX 580]\n"
                                     "\t   \t  \n"
                                     "\tnoblank\n"
                                     "10de  NVIDIA Corporation\n"
                                     "\t2684  AD102 [GeForce RTX 4090]\n"
                                     "novendorblank\n"
                                     "\t1b80  GP104 [GeForce GTX 1080]\n"
                                     "1022  Advanced Micro Devices, Inc. [AMD]\n"
                                     "\t1480  first name\n"
                                     "\t1450  out of order\n"
                                     "\t1480  second name\n"
                                     "8086  Old Intel entry\n"
                                     "\t1234  lost with its vendor\n"
                                     "8086  Intel Corporation\n"
                                     "\t15f3  Ethernet Controller I225-V\n"
                                     "C 02  Network controller\n"
                                     "\t00  Ethernet controller\n"
                                     "C 03  Display controller\n"
                                     "\t00  VGA compatible controller\n"
                                     "\t\t00  VGA controller\n"
                                     "0bda  Realtek";

TEST(IdListTest, ParsesVendorsAndDevicesByTheLineRules) {
    const IdList list = parseIdList(kSample);
    struct Case {
        std::string id;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"1002-1681", "Rembrandt [Radeon 680M]"},
        // A later device line replaces the earlier one; the device line is trimmed at both ends.
        {"1002-67DF", "Ellesmere [Radeon RX 580]"},
        {"10DE-2684", "AD102 [GeForce RTX 4090]"},
        // A vendor line without a blank is skipped and the current vendor stays.
        {"10DE-1B80", "GP104 [GeForce GTX 1080]"},
        {"8086-15F3", "Ethernet Controller I225-V"},
        // Out of key order, a repeated device's later line still holds.
        {"1022-1480", "second name"},
        {"1022-1450", "out of order"},
        // A repeated vendor line starts an empty entry.
        {"8086-1234", std::nullopt},
        // Keys are stored in upper case; lookups compare exactly.
        {"10de-2684", std::nullopt},
        {"10DE-2684 ", std::nullopt},
        {"10DE", std::nullopt},
        {"10DE-", std::nullopt},
        {"", std::nullopt},
        {"FFFF-0000", std::nullopt},
        {"0BDA-8125", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookupIdListName(list, c.id), c.name) << c.id;
    }
    // The class sections make entries like any vendor; the last "C" line holds.
    EXPECT_EQ(list.vendorName("C"), "03  Display controller");
    EXPECT_EQ(list.deviceName("C", "00"), "VGA compatible controller");
    EXPECT_EQ(list.vendorName("0BDA"), "Realtek");
    EXPECT_EQ(list.vendorName("0bda"), std::nullopt);
    // 1002, 10DE, 1022, 8086, C, 0BDA; devices 1681, 67DF, 2684, 1B80, 1480, 1450, 15F3, 00.
    EXPECT_EQ(list.vendorCount(), 6u);
    EXPECT_EQ(list.deviceCount(), 8u);
}

TEST(IdListTest, UnsetAndEmptyListsFindNothing) {
    const IdList unset;
    EXPECT_FALSE(unset.isSet());
    EXPECT_EQ(lookupIdListName(unset, "10DE-2684"), std::nullopt);
    const IdList empty = parseIdList("");
    EXPECT_TRUE(empty.isSet());
    EXPECT_EQ(empty.vendorCount(), 0u);
}

TEST(IdListTest, EmbeddedListsAreTheNamedVersionsUnchanged) {
    const std::string_view pci = pciIdListText();
    const std::string_view usb = usbIdListText();
    EXPECT_NE(pci.find("#\tVersion: 2025.02.05\n"), std::string_view::npos);
    EXPECT_NE(usb.find("# Version: 2025.01.14\n"), std::string_view::npos);
    EXPECT_EQ(pci.back(), '\n');
    EXPECT_EQ(usb.back(), '\n');
    // The few non-ASCII characters (such as "IceQ X²") survive as UTF-8.
    const auto isMultiByte = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    EXPECT_TRUE(std::any_of(pci.begin(), pci.end(), isMultiByte));
    EXPECT_TRUE(std::any_of(usb.begin(), usb.end(), isMultiByte));
}

TEST(IdListTest, LooksUpTheEmbeddedLists) {
    struct {
        const IdList& pci;
        const IdList& usb;
    } lists{pciIdList(), usbIdList()};
    // Parsed once for the process: every call gives the same list.
    EXPECT_EQ(&lists.pci, &pciIdList());
    EXPECT_EQ(&lists.usb, &usbIdList());
    EXPECT_EQ(lookupIdListName(lists.pci, "10DE-2684"), "AD102 [GeForce RTX 4090]");
    // Subsystem lines of the AMD block that begin with 1681 do not replace the device name.
    EXPECT_EQ(lookupIdListName(lists.pci, "1002-1681"), "Rembrandt [Radeon 680M]");
    EXPECT_EQ(lookupIdListName(lists.pci, "10de-2684"), std::nullopt);
    EXPECT_EQ(lookupIdListName(lists.pci, "10DE"), std::nullopt);
    EXPECT_EQ(lookupIdListName(lists.usb, "046D-C52B"), "Unifying Receiver");
    // The section headers make entries too; the last class line's name holds under "C".
    EXPECT_EQ(lists.pci.vendorName("C"), "ff  Unassigned class");
    EXPECT_EQ(lists.usb.vendorName("C"), "ff  Vendor Specific Class");
    EXPECT_NE(lists.usb.vendorName("HUT"), std::nullopt);
    // Roughly 2,400 PCI vendors with 19,400 devices and 3,400 USB vendors with 21,700 device
    // lines (fewer distinct devices: the repeated section keys replace each other's).
    EXPECT_NEAR(static_cast<double>(lists.pci.vendorCount()), 2400, 200);
    EXPECT_NEAR(static_cast<double>(lists.pci.deviceCount()), 19400, 1000);
    EXPECT_NEAR(static_cast<double>(lists.usb.vendorCount()), 3400, 200);
    EXPECT_NEAR(static_cast<double>(lists.usb.deviceCount()), 21000, 1500);
}

} // namespace
} // namespace quelbo
