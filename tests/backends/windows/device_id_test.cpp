#include "backends/windows/device_id.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quelbo {
namespace {

TEST(ParseDeviceIdTest, TakesBusDeviceAndSubsystemFromInstanceIds) {
    struct Case {
        std::string instanceId;
        Json expected;
    };
    const Case cases[] = {
        {R"(PCI\VEN_8086&DEV_A370&SUBSYS_00000000&REV_10\3&1&0&A3)",
         {{"Bus Type", "PCI"}, {"Device ID", "8086-A370"}, {"Subsystem ID", "00000000"}}},
        {R"(USB\VID_046D&PID_C52B&MI_00\7&2A2C5D5E&0&0000)",
         {{"Bus Type", "USB"}, {"Device ID", "046D-C52B"}}},
        // FUNC is skipped; a later token of a kind would overwrite an earlier one.
        {R"(HDAUDIO\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_10431A20&REV_1000\4&1)",
         {{"Bus Type", "HDAUDIO"}, {"Device ID", "10EC-0256"}, {"Subsystem ID", "10431A20"}}},
        {R"(ACPI\PNP0103\0)", {{"Bus Type", "ACPI"}, {"Device", "PNP0103"}}},
        {R"(ROOT\SYSTEM\0000)", {{"Bus Type", "ROOT"}, {"Device", "SYSTEM"}}},
        {R"(HID\ELAN0732&COL01\5&1)", {{"Bus Type", "HID"}, {"Device", "ELAN0732"}}},
        {R"(HID\CONVERTEDDEVICE&COL01\5&1)", {{"Bus Type", "HID"}}},
        // A short vendor is left-filled with zeros to four characters.
        {R"(ACPI\VEN_INT&DEV_33A0\0)", {{"Bus Type", "ACPI"}, {"Device ID", "0INT-33A0"}}},
        {"ROOT", {{"Bus Type", "ROOT"}}},
        // DEV wins over PID, PID over HID; case is kept.
        {R"(BTHENUM\VID_0a5c&PID_21e8&HID_0001&DEV_beef\1)",
         {{"Bus Type", "BTHENUM"}, {"Device ID", "0a5c-beef"}}},
        {R"(HID\VID_046D&HID_C52B\1)", {{"Bus Type", "HID"}, {"Device ID", "046D-C52B"}}},
        // A vendor without a device names no device ID; the first token may still name the
        // device, and the subsystem is taken either way.
        {R"(PCI\VEN_8086&SUBSYS_12345678\1)",
         {{"Bus Type", "PCI"}, {"Device", "VEN_8086"}, {"Subsystem ID", "12345678"}}},
        {R"(PCI\VEN_80863&SUBSYS_1\1)", {{"Bus Type", "PCI"}, {"Subsystem ID", "1"}}},
        {R"(SWD\MSRRAS\1)", {{"Bus Type", "SWD"}, {"Device", "MSRRAS"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDeviceId(c.instanceId), c.expected) << c.instanceId;
    }
}

TEST(UniqueDeviceKeyTest, CountsUpFromOneWithBackslashUnderscore) {
    const std::string name = "Standard SATA AHCI Controller";
    Json map = Json::object();
    EXPECT_EQ(uniqueDeviceKey(name, map), name);
    map[name] = Json::object();
    EXPECT_EQ(uniqueDeviceKey(name, map), name + "\\_1");
    map[name + "\\_1"] = Json::object();
    EXPECT_EQ(uniqueDeviceKey(name, map), name + "\\_2");
    EXPECT_EQ(map.size(), 2u);
}

TEST(PciPathTest, TurnsLocationPathsIntoDevicePaths) {
    const std::pair<std::string, std::string> cases[] = {
        {"PCIROOT(0)#PCI(1C04)#PCI(0000)", "PciRoot(0x0)/Pci(0x1c,0x4)/Pci(0x0,0x0)"},
        {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)", "PciRoot(0x0)/Pci(0x14,0x0)"},
        {"PCIROOT(0)#PCI(0100)#PCI(0000)", "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"},
        {"PCIROOT(10)#PCI(0300)", "PciRoot(0xa)/Pci(0x3,0x0)"},
        {"PCI(1C)#PCI(0000)", "PciRoot(0x0)/Pci(0x1c)/Pci(0x0,0x0)"},
        {"PCIROOT(0)#PCI(1F03)", "PciRoot(0x0)/Pci(0x1f,0x3)"},
        // Only the first root counts.
        {"PCIROOT(1)#PCIROOT(2)#PCI(0200)", "PciRoot(0x1)/Pci(0x2,0x0)"},
        {"PCIROOT(X)#PCI(0200)", "PciRoot(0x0)/Pci(0x2,0x0)"},
        {"PCIROOT(0)#PCI()#PCI(0200)", "PciRoot(0x0)/Pci(0x2,0x0)"},
        // The first match anywhere in the item counts, not only one at its start.
        {"PCIROOT(0)#PCI(0-1)PCI(1F03)", "PciRoot(0x0)/Pci(0x1f,0x3)"},
        {"ACPI(_SB_)#ACPI(PCI0)", "PciRoot(0x0)"},
    };
    for (const auto& [location, path] : cases) {
        EXPECT_EQ(pciPathFromLocation(location), path) << location;
    }
}

TEST(PciPathTest, MalformedPathsFailWithAnError) {
    // Numbers that are not hexadecimal or too large, and a root after a PCI item (found by
    // fuzzing: the root ended up inside the path).
    for (const char* location : {"PCIROOT(0)#PCI(ZZ)", "PCIROOT(0)#PCI(1G00)",
                                 "PCIROOT(0)#PCI(1_00)", "PCIROOT(0)#PCI(FFFFFFFFFFFFFFFFFF)",
                                 "PCIROOT(99999999999999999999)", "PCI(00)#PCIROOT(0)#PCI(0800)"}) {
        EXPECT_THROW(pciPathFromLocation(location), std::invalid_argument) << location;
    }
}

TEST(AcpiPathTest, TurnsLocationPathsIntoNamePaths) {
    const std::pair<std::string, std::string> cases[] = {
        {"ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0)", R"(\_SB.PCI0.GFX0)"},
        {"ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS01)", R"(\_SB.PCI0.XHC_.RHUB.HS01)"},
        {"ACPI(_SB_)#ACPI(PCI0)#ACPI(RP05)#ACPI(PXSX)#USBMI(0)", R"(\_SB.PCI0.RP05.PXSX)"},
        {"ACPI(_SB_)#ACPI(PCI0)#XACPI()ACPI(GFX0)", R"(\_SB.PCI0.GFX0)"},
        // A trailing "._" is cut off; a trailing underscore of a name stays.
        {"ACPI(_SB_)#ACPI(PCI0)#ACPI(_)", R"(\_SB.PCI0)"},
        {"PCIROOT(0)#PCI(0200)", ""},
    };
    for (const auto& [location, path] : cases) {
        EXPECT_EQ(acpiPathFromLocation(location), path) << location;
    }
}

} // namespace
} // namespace quelbo
