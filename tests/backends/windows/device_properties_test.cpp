/*
 * Runs queryDeviceProperties and queryParentDevice against a scripted process runner, so that no
 * real PowerShell is needed. A test registers an answer under a piece of the expected script,
 * waits for the coroutine to end, and compares the Json, the recorded calls or the error text.
 * Answers have to be registered before the query starts. The two queries treat failure
 * differently: a property query throws to its caller, while a parent query gives nullopt.
 */
#include "backends/windows/device_properties.h"

#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <stdexcept>

namespace quelbo {
namespace {

using test::ScriptedProcessRunner;

// What ConvertTo-Json prints for the script's hashtable on a real machine: CRLF, four-blank
// indentation, two blanks after the colons, keys in hash order.
const std::string kGpuProperties =
    "{\r\n"
    "    \"SubClass\":  0,\r\n"
    "    \"DeviceDescription\":  \"Intel(R) UHD Graphics 630\",\r\n"
    "    \"LocationPaths\":  [\r\n"
    "                          \"PCIROOT(0)#PCI(0200)\",\r\n"
    "                          \"ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0)\"\r\n"
    "                      ]\r\n"
    "}\r\n";

// The query's result or its error text. The error is caught inside a coroutine because
// QCoro::waitFor never returns from a task that ends with an exception.
struct Outcome {
    Json properties;
    // Unset after a successful query. When it is set, properties still holds its default value and
    // says nothing about the device.
    std::optional<std::string> error;
};

// The ID is taken by value so that the coroutine owns its text across the wait. The runner is only
// referenced and must outlive the task; Fixture::query waits before it returns, which keeps that
// true.
QCoro::Task<Outcome> attempt(PowerShellRunner& powerShell, std::string instanceId) {
    Outcome outcome;
    try {
        outcome.properties = co_await queryDeviceProperties(powerShell, std::move(instanceId));
    } catch (const std::exception& error) {
        // The text is copied because the exception object does not live past this handler.
        outcome.error = error.what();
    }
    co_return outcome;
}

struct Fixture {
    ScriptedProcessRunner processes;
    // Has to stay below processes: members are initialised in declaration order, and this one is
    // built from it.
    PowerShellRunner powerShell{processes};
    test::RecordingDiagnosticLog diagnostics;

    Outcome query(const std::string& instanceId) {
        return QCoro::waitFor(attempt(powerShell, instanceId));
    }
    // For queries that should succeed. An error is reported as a test failure, but the default
    // Json still comes back, so a comparison at the caller then fails as well.
    Json properties(const std::string& instanceId) {
        Outcome outcome = query(instanceId);
        EXPECT_EQ(outcome.error, std::nullopt);
        return outcome.properties;
    }
};

TEST(DevicePropertiesTest, GivesPathsSubClassAndDescription) {
    Fixture f;
    f.processes.answerOutput("Get-PnpDeviceProperty", kGpuProperties);
    const Json properties =
        f.properties(R"(PCI\VEN_8086&DEV_3E92&SUBSYS_86941043&REV_00\3&11583659&0&10)");
    // The numeric subclass 0 comes back as the text "0", and DeviceDescription is renamed to
    // Description. PCI(0200) splits into device 02 and function 00, giving Pci(0x2,0x0).
    EXPECT_EQ(properties, (Json{{"ACPI Path", R"(\_SB.PCI0.GFX0)"},
                                {"PCI Path", "PciRoot(0x0)/Pci(0x2,0x0)"},
                                {"SubClass", "0"},
                                {"Description", "Intel(R) UHD Graphics 630"}}));
    ASSERT_EQ(f.processes.calls.size(), 1u);
    EXPECT_EQ(f.processes.calls[0].program, "powershell");
    EXPECT_EQ(f.processes.calls[0].arguments.first(), "-Command");
    const std::string script = f.processes.calls[0].script();
    EXPECT_NE(
        script.find("-InstanceId 'PCI\\VEN_8086&DEV_3E92&SUBSYS_86941043&REV_00\\3&11583659&0&10' "
                    "-KeyName @('DEVPKEY_Device_LocationPaths', 'DEVPKEY_PciDevice_SubClass', "
                    "'DEVPKEY_Device_BusReportedDeviceDesc') -ErrorAction SilentlyContinue"),
        std::string::npos);
    EXPECT_NE(script.find("ConvertTo-Json -Depth 2"), std::string::npos);
}

TEST(DevicePropertiesTest, ReadsEachKindOfOutput) {
    struct Case {
        const char* what;
        std::string output;
        Json expected;
    };
    // Empty text and null differ: an empty description or subclass is kept as "", a null one has
    // no key. An empty LocationPaths gives no path key. In the second case the USBX path yields no
    // ACPI Path, and the USBROOT path that follows does not disturb the PCI Path already found.
    const Case cases[] = {
        {"no location paths, subclass as a number",
         "{\r\n    \"SubClass\":  128,\r\n    \"DeviceDescription\":  \"\",\r\n"
         "    \"LocationPaths\":  \"\"\r\n}\r\n",
         {{"SubClass", "128"}, {"Description", ""}}},
        {"only the USBX companion path, and a USB path after it",
         "{\r\n    \"SubClass\":  \"\",\r\n    \"DeviceDescription\":  \"USB Receiver\",\r\n"
         "    \"LocationPaths\":  [\r\n"
         "        \"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(3)\",\r\n"
         "        \"ACPI(_SB_)#ACPI(USBX)#ACPI(HS03)\",\r\n"
         "        \"USBROOT(0)#USB(3)\"\r\n    ]\r\n}\r\n",
         {{"PCI Path", "PciRoot(0x0)/Pci(0x14,0x0)"},
          {"SubClass", ""},
          {"Description", "USB Receiver"}}},
        {"a later path of a kind replaces the earlier one; null values are left out",
         "{\r\n    \"SubClass\":  null,\r\n    \"DeviceDescription\":  null,\r\n"
         "    \"LocationPaths\":  [\r\n"
         "        \"ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS01)\",\r\n"
         "        \"ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS02)\"\r\n    ]\r\n}\r\n",
         {{"ACPI Path", R"(\_SB.PCI0.XHC_.RHUB.HS02)"}}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, because all cases register their output under the same
        // script text.
        Fixture f;
        f.processes.answerOutput("Get-PnpDeviceProperty", c.output);
        EXPECT_EQ(f.properties(R"(USB\VID_046D&PID_C52B\1)"), c.expected) << c.what;
    }
}

TEST(DevicePropertiesTest, EmptyIdRunsNothing) {
    Fixture f;
    EXPECT_EQ(f.properties(""), Json::object());
    EXPECT_TRUE(f.processes.calls.empty());
}

TEST(DevicePropertiesTest, FailuresTravelToTheCaller) {
    {
        Fixture f;
        ProcessResult failed;
        failed.exitCode = 1;
        failed.standardError = "Get-PnpDeviceProperty : access denied";
        f.processes.answer("Get-PnpDeviceProperty", failed);
        // The error text is a fixed prefix followed by what the process wrote to standard error.
        EXPECT_EQ(f.query("PCI\\VEN_1\\1").error,
                  "Failed to get device info: Get-PnpDeviceProperty : access denied");
    }
    // These are given as plain output, not as a failed result: nothing at all, a text that is not
    // JSON, JSON of the wrong kind, and an object whose PCI number is not hexadecimal. Only the
    // presence of an error is checked, not its wording.
    for (const std::string& output :
         {std::string(), std::string("Error retrieving device properties: boom\r\n"),
          std::string("[]\r\n"),
          std::string("{\"LocationPaths\": [\"PCIROOT(0)#PCI(ZZ)\"], \"SubClass\": 2}")}) {
        Fixture f;
        f.processes.answerOutput("Get-PnpDeviceProperty", output);
        EXPECT_NE(f.query("PCI\\VEN_1\\1").error, std::nullopt) << output;
    }
}

TEST(DevicePropertiesTest, QuotesInstanceIdsAsLiterals) {
    Fixture f;
    f.processes.answerOutput("Get-PnpDeviceProperty", "{}");
    f.properties("USB\\VID_1&PID_2\\it's'; Remove-Item x; '");
    ASSERT_EQ(f.processes.calls.size(), 1u);
    // Inside a single-quoted PowerShell literal a doubled quote stands for one quote, so the whole
    // ID stays text and Remove-Item is not run as a command. The last three quotes are the doubled
    // final quote of the ID and the closing one.
    EXPECT_NE(f.processes.calls[0].script().find(
                  "-InstanceId 'USB\\VID_1&PID_2\\it''s''; Remove-Item x; ''' "),
              std::string::npos);
}

TEST(ParentDeviceTest, GivesTheTrimmedParentOrNothing) {
    Fixture f;
    f.processes.answerOutput("DEVPKEY_Device_Parent",
                             "PCI\\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\\3&11583659&0&A0\r\n");
    const auto parent =
        QCoro::waitFor(queryParentDevice(f.powerShell, f.diagnostics, "USB\\ROOT_HUB30\\4&1'2"));
    // The line break that ends the output must be gone, or the parent could not be used as an
    // instance ID.
    EXPECT_EQ(parent, "PCI\\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\\3&11583659&0&A0");
    ASSERT_EQ(f.processes.calls.size(), 1u);
    EXPECT_EQ(f.processes.calls[0].script(),
              "Get-PnpDeviceProperty -InstanceId 'USB\\ROOT_HUB30\\4&1''2' -KeyName "
              "'DEVPKEY_Device_Parent' | Select-Object -ExpandProperty Data");

    Fixture failing;
    ProcessResult failed;
    failed.exitCode = 1;
    failing.processes.answer("DEVPKEY_Device_Parent", failed);
    EXPECT_EQ(QCoro::waitFor(queryParentDevice(failing.powerShell, failing.diagnostics, "X")),
              std::nullopt);
    // A non-zero exit code means no parent and is not reported; only a failed start, tested below,
    // writes a line.
    EXPECT_TRUE(failing.diagnostics.lines.empty());
}

TEST(ParentDeviceTest, CatchesAFailedStartAndWritesADiagnostic) {
    Fixture f;
    f.processes.failToStart();
    const auto parent = QCoro::waitFor(queryParentDevice(f.powerShell, f.diagnostics, "X"));
    EXPECT_EQ(parent, std::nullopt);
    // The exception from the start is caught inside the query, so the caller sees the same nullopt
    // as for a device without a parent.
    EXPECT_EQ(f.diagnostics.lines,
              std::vector<std::string>{
                  "Error querying WMI data: cannot start powershell: No such file or directory"});
}

} // namespace
} // namespace quelbo
