/*
 * Checks how the input, biometric, SD card, USB and system device probes turn a PnP inventory into
 * Json keyed by device name. The inventory has to be enumerated first, because the probes read the
 * buckets it fills. Each reported device gets the fields parsed from its instance ID, and a name
 * already taken gets a numbered suffix. The USB and system device probes then add properties, with
 * one PowerShell query for each reported device, but not on the overview pass.
 */
#include "backends/windows/input_system_probes.h"

#include "backends/windows/pnp_inventory.h"
#include "support/pnp_inventory_output.h"
#include "support/probe_machine.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using Entity = test::InventoryEntity;
using test::ScriptedProcessRunner;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A few lines of the USB ID list, in its published format.
constexpr std::string_view kUsbIds = "# usb.ids excerpt\n"
                                     "046d  Logitech, Inc.\n"
                                     "\tc52b  Unifying Receiver\n"
                                     "\t\t0001  not a product\n"
                                     "1532  Razer USA, Ltd\n"
                                     "\t0084  DeathAdder V2\n";

// Adds a USB ID list and an inventory step to the shared probe machine. The constructor's body
// runs after all members are initialised, so usbIds is already parsed when it is handed over,
// although it is declared last.
struct Machine : test::ProbeMachine {
    explicit Machine(bool overview = false) : ProbeMachine(overview) { probe.useUsbIds(usbIds); }

    // Entity fields are written as raw JSON, which is why names carry their own quotes and a
    // missing one is the bare word null.
    void inventory(const std::vector<Entity>& entities) {
        processes.answerOutput("Win32_PnPEntity", test::inventoryOutput(entities));
        test::waitFor(enumeratePnpDevices(probe));
        // Drops the inventory's own call, so that later checks count only what the probe under
        // test sends.
        processes.calls.clear();
    }

    // The scripts sent after the inventory.
    std::vector<std::string> scripts() const {
        std::vector<std::string> result;
        for (const auto& call : processes.calls) {
            result.push_back(call.script());
        }
        return result;
    }

    // A few lines of the USB ID list; a test may replace it (an unset list, say).
    IdList usbIds = parseIdList(kUsbIds);
};

TEST(InputProbeTest, GivesOneEntryPerPhysicalDevice) {
    Machine machine;
    machine.inventory({
        // A Logitech Unifying receiver: its USB interface, three HID collections and the
        // keyboard and mouse devices on top of them.
        {"\"USB Input Device\"", "\"HIDClass\"", R"(USB\VID_046D&PID_C52B&MI_00\7&2A2C5D5E&0&0000)",
         "\"HidUsb\""},
        {"\"HID-compliant consumer control device\"", "\"HIDClass\"",
         R"(HID\VID_046D&PID_C52B&MI_01&COL01\8&1D1BE3E5&0&0000)"},
        {"\"HID-compliant system controller\"", "\"HIDClass\"",
         R"(HID\VID_046D&PID_C52B&MI_01&COL02\8&1D1BE3E5&0&0001)"},
        {"\"HID-compliant device\"", "\"HIDClass\"",
         R"(HID\VID_046D&PID_C52B&MI_02&COL01\8&2F3C1A7&0&0000)"},
        // An I2C touchpad: the ACPI device, then its collections.
        {"\"I2C HID Device\"", "\"HIDClass\"", R"(ACPI\ELAN0732\4&2E5A8B44&0)", "\"hidi2c\""},
        {"\"HID-compliant touch pad\"", "\"HIDClass\"", R"(HID\ELAN0732&COL02\5&3A1F4B7&0&0001)"},
        // A Razer mouse whose first collection is a vendor-defined one.
        {"\"HID-compliant vendor-defined device\"", "\"HIDClass\"",
         R"(HID\VID_1532&PID_0084&MI_01&COL01\8&6E2B1A9&0&0000)"},
        {"\"HID Keyboard Device\"", "\"Keyboard\"",
         R"(HID\VID_046D&PID_C52B&MI_00\8&1F9C5B2E&0&0000)", "\"kbdhid\""},
        {"\"Standard PS/2 Keyboard\"", "\"Keyboard\"", R"(ACPI\PNP0303\4&2E5A8B44&0)",
         "\"i8042prt\""},
        // Two keyboards whose products the list lacks, both named generically by Windows.
        {"\"HID Keyboard Device\"", "\"Keyboard\"", R"(HID\VID_258A&PID_0049&MI_00\8&1&0&0000)",
         "\"kbdhid\""},
        {"\"HID Keyboard Device\"", "\"Keyboard\"", R"(HID\VID_3434&PID_0121&MI_00\8&2&0&0000)",
         "\"kbdhid\""},
        // A Bluetooth keyboard: its ID carries no vendor/product pair that can be read.
        {"\"HID Keyboard Device\"", "\"Keyboard\"",
         R"(HID\{00001124-0000-1000-8000-00805f9b34fb}_VID&000205ac_PID&030d&Col01\9&1&0&0000)",
         "\"kbdhid\""},
        // Disabled, and with no problem code at all.
        {"\"HID Keyboard Device\"", "\"Keyboard\"", R"(HID\VID_045E&PID_07A5&MI_00\8&3&0&0000)",
         "\"kbdhid\"", "22"},
        {"\"HID Keyboard Device\"", "\"Keyboard\"", R"(HID\VID_045E&PID_07B2&MI_00\8&4&0&0000)",
         "\"kbdhid\"", "null"},
        {"\"HID-compliant mouse\"", "\"Mouse\"",
         R"(HID\VID_046D&PID_C52B&MI_01&COL01\8&1D1BE3E5&0&0000)", "\"mouhid\""},
        {"\"HID-compliant mouse\"", "\"Mouse\"", R"(HID\ELAN0732&COL01\5&3A1F4B7&0&0000)",
         "\"mouhid\""},
        {"\"HID-compliant mouse\"", "\"Mouse\"", R"(HID\VID_1532&PID_0084&MI_00\8&5&0&0000)",
         "\"mouhid\""},
    });

    // Runs to its end without a wait, unlike the USB and system device probes: it works from the
    // inventory and the ID list alone.
    const Json devices = queryInput(machine.probe);

    // The receiver's interface, collections, keyboard and mouse share 046D-C52B and become one
    // entry, named from the ID list. The touchpad takes its name from the collection, but its bus
    // and Device Type from the ACPI entity. The keyboards 258A-0049 and 3434-0121 keep the same
    // Windows name, so the second gets the suffix \_1. The Bluetooth keyboard and the two 045E
    // keyboards, with problem code 22 and with none, are left out.
    const Json expected = Json::parse(R"j({
        "Unifying Receiver": {"Bus Type": "USB", "Device ID": "046D-C52B"},
        "HID-compliant touch pad":
            {"Bus Type": "ACPI", "Device": "ELAN0732", "Device Type": "I2C HID Device"},
        "Standard PS/2 Keyboard": {"Bus Type": "ACPI", "Device": "PNP0303", "Device Type": "PS/2"},
        "HID Keyboard Device": {"Bus Type": "USB", "Device ID": "258A-0049"},
        "HID Keyboard Device\\_1": {"Bus Type": "USB", "Device ID": "3434-0121"},
        "DeathAdder V2": {"Bus Type": "USB", "Device ID": "1532-0084"}
    })j");
    EXPECT_EQ(devices, expected) << devices.dump(2);
    // The list is not empty here. The two lines match the two reported keyboards whose products it
    // lacks, so the message also covers a failed lookup.
    EXPECT_THAT(machine.diagnostics.lines,
                ElementsAre("error! usbIds is Empty !", "error! usbIds is Empty !"));
    EXPECT_TRUE(machine.processes.calls.empty());
}

TEST(InputProbeTest, AnUnloadedIdListKeepsWindowsNames) {
    Machine machine;
    // Replaces the list after the constructor has handed it over, so the test depends on the probe
    // seeing the member's current value.
    machine.usbIds = IdList();
    machine.inventory({{"\"HID-compliant mouse\"", "\"Mouse\"",
                        R"(HID\VID_046D&PID_C52B&MI_01\8&1)", "\"mouhid\""}});
    const Json devices = queryInput(machine.probe);
    // Only the name depends on the list. Bus Type and Device ID come from the instance ID and stay
    // complete without it.
    EXPECT_EQ(devices, Json::parse(R"j({"HID-compliant mouse":
                                      {"Bus Type": "USB", "Device ID": "046D-C52B"}})j"));
    EXPECT_THAT(machine.diagnostics.lines, Contains("error! usbIds is Empty !"));
}

TEST(InputProbeTest, ServiceTable) {
    EXPECT_EQ(inputDeviceTypeOfService("i8042prt"), "PS/2");
    EXPECT_EQ(inputDeviceTypeOfService("kbdclass"), "PS/2");
    EXPECT_EQ(inputDeviceTypeOfService("kbdhid"), "USB");
    EXPECT_EQ(inputDeviceTypeOfService("mouhid"), "USB");
    EXPECT_EQ(inputDeviceTypeOfService("HidUsb"), "USB");
    // The lookup is case-sensitive: HidUsb is known, hidusb is not. hidi2c has no type either, so
    // the touchpad in the first test shows its ACPI entity's name as Device Type.
    EXPECT_EQ(inputDeviceTypeOfService("hidusb"), std::nullopt);
    EXPECT_EQ(inputDeviceTypeOfService("hidi2c"), std::nullopt);
}

TEST(BucketProbesTest, BiometricAndSdCardKeepTheirDevicesInBucketOrder) {
    Machine machine;
    machine.inventory({
        {"\"Synaptics WBDI\"", "\"Biometric\"", R"(USB\VID_06CB&PID_00BD\A1B2C3)", "\"WUDFRd\""},
        {"\"Windows Hello Face Software Device\"", "\"Biometric\"",
         R"(ROOT\WINDOWSHELLOFACE\0000)"},
        {"\"Fingerprint Sensor\"", "\"Biometric\"", R"(ACPI\FPC1020\0)"},
        {"null", "\"Biometric\"", R"(USB\VID_27C6&PID_5395\UID0)"},
        {"\"SD Card\"", "\"MTD\"", R"(SD\VID_03&OID_5344&PID_SC32G&REV_8.0\5&1)"},
        {"\"Realtek PCIE CardReader\"", "\"SDHost\"",
         R"(PCI\VEN_10EC&DEV_5287&SUBSYS_10431A20&REV_01\01000000004CE00000)"},
        {"\"SDA Standard Compliant SD Host Controller\"", "\"SDHost\"",
         R"(PCI\VEN_8086&DEV_9DC4&SUBSYS_00000000&REV_30\3&1)"},
    });
    // A null name becomes "Unknown". The ROOT device is kept and, having no vendor, gets Device
    // instead of Device ID. The ACPI fingerprint sensor is expected to be absent.
    EXPECT_EQ(queryBiometric(machine.probe), Json::parse(R"j({
        "Synaptics WBDI": {"Bus Type": "USB", "Device ID": "06CB-00BD"},
        "Windows Hello Face Software Device": {"Bus Type": "ROOT", "Device": "WINDOWSHELLOFACE"},
        "Unknown": {"Bus Type": "USB", "Device ID": "27C6-5395"}
    })j"));
    // Two classes, MTD and SDHost, end up in one result. VID_03 is filled up to 0003, while SC32G
    // already has more than four characters and is kept whole.
    EXPECT_EQ(querySdCards(machine.probe), Json::parse(R"j({
        "Realtek PCIE CardReader":
            {"Bus Type": "PCI", "Device ID": "10EC-5287", "Subsystem ID": "10431A20"},
        "SDA Standard Compliant SD Host Controller":
            {"Bus Type": "PCI", "Device ID": "8086-9DC4", "Subsystem ID": "00000000"},
        "SD Card": {"Bus Type": "SD", "Device ID": "0003-SC32G"}
    })j"));
    EXPECT_TRUE(machine.processes.calls.empty());
}

// Only the host controller and the storage device are to be reported; the root hub, the generic
// hub and the composite device are not. The storage device's ID contains a single quote so that
// the quoting in its query is tested too.
const std::vector<Entity> kUsbBucket = {
    {"\"USB Root Hub (USB 3.0)\"", "\"USB\"", R"(USB\ROOT_HUB30\4&1A2B3C4D&0&0)", "\"USBHUB3\""},
    {"\"Intel(R) USB 3.1 eXtensible Host Controller - 1.10 (Microsoft)\"", "\"USB\"",
     R"(PCI\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\3&11583659&0&A0)", "\"USBXHCI\""},
    {"\"Generic USB Hub\"", "\"USB\"", R"(USB\VID_05E3&PID_0608\5&1)", "\"USBHUB3\""},
    {"\"USB Composite Device\"", "\"USB\"", R"(USB\VID_046D&PID_C52B\5&2)", "\"usbccgp\""},
    {"\"USB Mass Storage Device\"", "\"USB\"", R"(USB\VID_0781&PID_5581\4C530001'1)",
     "\"USBSTOR\""},
};

TEST(UsbProbeTest, ReportsControllersAndStorageWithTheirPaths) {
    Machine machine;
    machine.inventory(kUsbBucket);
    // Each device has its own answer, chosen by the quoted ID in the script. A mix-up between the
    // devices would show in the descriptions.
    machine.processes.answerOutput(
        "'PCI\\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\\3&11583659&0&A0'",
        test::devicePropertiesOutput("PCIROOT(0)#PCI(1400)", "USB 3.1 eXtensible Host Controller"));
    machine.processes.answerOutput(
        "'USB\\VID_0781&PID_5581\\4C530001''1'",
        test::devicePropertiesOutput("PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(3)", "Ultra"));

    const Json devices = test::waitFor(queryUsb(machine.probe));

    // PCI(1400) gives device 0x14 and function 0x0. The USB parts of the storage device's location
    // add nothing, so it shows the same PCI Path as its controller.
    EXPECT_EQ(devices, Json::parse(R"j({
        "Intel(R) USB 3.1 eXtensible Host Controller - 1.10 (Microsoft)": {
            "Bus Type": "PCI", "Device ID": "8086-A36D", "Subsystem ID": "86941043",
            "PCI Path": "PciRoot(0x0)/Pci(0x14,0x0)", "SubClass": "",
            "Description": "USB 3.1 eXtensible Host Controller"},
        "USB Mass Storage Device": {
        "Bus Type" : "USB",
                     "Device ID" : "0781-5581",
                                   "PCI Path" : "PciRoot(0x0)/Pci(0x14,0x0)",
                                                "SubClass" : "",
                                                             "Description" : "Ultra"}
})j")) << devices.dump(2);
    const std::vector<std::string> scripts = machine.scripts();
    ASSERT_EQ(scripts.size(), 2u);
    // The queries follow the order of the bucket: the controller first, then the storage device.
    EXPECT_THAT(scripts[0], HasSubstr("Get-PnpDeviceProperty -InstanceId "
                                      "'PCI\\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\\3&"
                                      "11583659&0&A0' -KeyName"));
    EXPECT_THAT(scripts[1],
                HasSubstr("Get-PnpDeviceProperty -InstanceId 'USB\\VID_0781&PID_5581\\4C530001''1' "
                          "-KeyName"));
}

TEST(UsbProbeTest, OverviewPassQueriesNoProperties) {
    Machine machine(true);
    machine.inventory(kUsbBucket);
    const Json devices = test::waitFor(queryUsb(machine.probe));
    // The filter works the same on this pass; only the properties are missing. No answers are
    // registered, as no script may be sent.
    EXPECT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices.at("USB Mass Storage Device"),
              (Json{{"Bus Type", "USB"}, {"Device ID", "0781-5581"}}));
    EXPECT_TRUE(machine.processes.calls.empty());
}

TEST(SystemDevicesProbeTest, ReportsEveryDeviceAndFailsWithAPropertyQuery) {
    // Two entities share a name on purpose, and the last ID contains a quote.
    const std::vector<Entity> bucket = {
        {"\"High precision event timer\"", "\"System\"", R"(ACPI\PNP0103\0)"},
        {"\"Intel(R) Z790 LPC Controller - 7A04\"", "\"System\"",
         R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)"},
        {"\"High precision event timer\"", "\"System\"", R"(ROOT\O'BRIEN_TIMER\0000)"},
    };
    {
        Machine machine;
        machine.inventory(bucket);
        machine.processes.answerOutput(
            "'ACPI\\PNP0103\\0'",
            test::devicePropertiesOutput("ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)", ""));
        // The needle stops after the device number; a piece of the script is enough to select the
        // answer.
        machine.processes.answerOutput(
            "'PCI\\VEN_8086&DEV_7A04",
            test::devicePropertiesOutput("PCIROOT(0)#PCI(1F00)", "LPC Controller"));
        // Written out by hand to give LocationPaths as an empty text, which must lead to no path
        // key at all.
        machine.processes.answerOutput("'ROOT\\O''BRIEN_TIMER\\0000'",
                                       "{\r\n    \"SubClass\":  \"\",\r\n    \"DeviceDescription\":"
                                       "  \"\",\r\n    \"LocationPaths\":  \"\"\r\n}\r\n");
        const Json devices = test::waitFor(querySystemDevices(machine.probe));
        // The second timer is kept under the suffix \_1 with its own fields. In this JSON text a
        // doubled backslash stands for one. PCI(1F00) becomes Pci(0x1f,0x0), and empty
        // descriptions stay as empty texts.
        EXPECT_EQ(devices, Json::parse(R"j({
            "High precision event timer": {"Bus Type": "ACPI", "Device": "PNP0103",
                "ACPI Path": "\\_SB.PCI0.LPCB.HPET", "SubClass": "", "Description": ""},
            "Intel(R) Z790 LPC Controller - 7A04": {"Bus Type": "PCI", "Device ID": "8086-7A04",
                "Subsystem ID": "00000000", "PCI Path": "PciRoot(0x0)/Pci(0x1f,0x0)",
                "SubClass": "", "Description": "LPC Controller"
    }
    , "High precision event timer\\_1" : {
        "Bus Type" : "ROOT", "Device" : "O'BRIEN_TIMER", "SubClass" : "", "Description" : ""
    }
})j")) << devices.dump(2);
        const std::vector<std::string> scripts = machine.scripts();
        ASSERT_EQ(scripts.size(), 3u);
        EXPECT_THAT(scripts[2], HasSubstr("-InstanceId 'ROOT\\O''BRIEN_TIMER\\0000' -KeyName"));
    }
    {
        Machine machine;
        machine.inventory(bucket);
        machine.processes.answer("Get-PnpDeviceProperty",
                                 {1, "", "Get-PnpDeviceProperty : Access denied"});
        // One failing query fails the whole category: the error reaches the caller, and no partial
        // list is returned. The exception also passes through test::waitFor, which EXPECT_THROW
        // depends on.
        EXPECT_THROW(test::waitFor(querySystemDevices(machine.probe)), std::runtime_error);
    }
    {
        Machine machine(true);
        machine.inventory(bucket);
        const Json devices = test::waitFor(querySystemDevices(machine.probe));
        // All three devices are counted although two share a name, so the suffix is given on the
        // overview pass as well.
        EXPECT_EQ(devices.size(), 3u);
        EXPECT_TRUE(machine.processes.calls.empty());
    }
}

} // namespace
} // namespace quelbo
