#include "query_table.h"
#include "recorded_machine.h"

#include "probes/device_batches.h"
#include "probes/device_properties.h"
#include "probes/monitor_probes.h"
#include "probes/pnp_inventory.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelbo::standin {
namespace {

// The probes' own scripts, as they send them, are recognised as the query they are.
TEST(PowerShellStandIn, RecognisesTheProbesScripts) {
    const struct {
        std::string script;
        std::string_view kind;
    } cases[] = {
        {pnpInventoryScript(), "pnp-inventory"},
        {monitorIdentityScript(), "monitor-identity"},
        {monitorConnectionsScript(), "monitor-connections"},
        {monitorSourceModesScript(), "monitor-source-modes"},
        {edidRecordsScript(), "edid-registry"},
        {devicePropertiesScript("ACPI\\PNP0103\\0"), "device-properties"},
        {parentDeviceScript("ACPI\\PNP0103\\0"), "parent-device"},
        {devicePropertiesBatchScript({"ACPI\\PNP0103\\0"}), "device-properties-batch"},
        {parentDevicesBatchScript({"ACPI\\PNP0103\\0"}), "parent-device-batch"},
        {displayResourcesBatchScript({"ACPI\\PNP0103\\0"}), "display-resources-batch"},
    };
    for (const auto& c : cases) {
        const Recognition recognition = recogniseScript(c.script);
        ASSERT_TRUE(recognition.query) << c.kind << ": " << recognition.problem;
        EXPECT_EQ(recognition.query->kind->name, c.kind);
    }
}

// The instance ID comes back exactly, whatever quote characters it holds: the probes double
// each of them inside the literal, and a quote of another kind right after one must not be
// mistaken for its double.
TEST(PowerShellStandIn, ReadsTheInstanceIdOutOfTheQuotedLiteral) {
    const std::string ids[] = {
        "PCI\\VEN_8086&DEV_A780&SUBSYS_86941043&REV_04\\3&11583659&0&10",
        "ROOT\\O'BRIEN\\0000",
        "USB\\VID_1234&PID_5678\\it''s",
        "SWD\\X\\\xE2\x80\x99quoted\xE2\x80\x98",
        "",
    };
    for (const std::string& id : ids) {
        for (const std::string& script : {devicePropertiesScript(id), parentDeviceScript(id)}) {
            const Recognition recognition = recogniseScript(script);
            ASSERT_TRUE(recognition.query) << id << ": " << recognition.problem;
            EXPECT_EQ(recognition.query->instanceId, id);
        }
    }
    // A batch names them all in one array, in order.
    const std::vector<std::string> all(std::begin(ids), std::end(ids));
    for (const std::string& script :
         {devicePropertiesBatchScript(all), parentDevicesBatchScript(all),
          displayResourcesBatchScript(all)}) {
        const Recognition recognition = recogniseScript(script);
        ASSERT_TRUE(recognition.query) << recognition.problem;
        EXPECT_EQ(recognition.query->instanceIds, all);
    }
    EXPECT_EQ(readQuotedLiteralArray("@('a', 'b'')')"), (std::vector<std::string>{"a", "b')"}));
    EXPECT_EQ(readQuotedLiteralArray("@('a' 'b')"), std::nullopt);
    EXPECT_EQ(readQuotedLiteral("  'a''b' -KeyName 'x'"), "a'b");
    EXPECT_EQ(readQuotedLiteral("'not closed"), std::nullopt);
    EXPECT_EQ(readQuotedLiteral("$deviceId"), std::nullopt);
}

// A script whose class, shape or device literal changed is not answered from a stale recording.
TEST(PowerShellStandIn, DoesNotRecogniseChangedScripts) {
    std::string otherClass = pnpInventoryScript();
    otherClass.replace(otherClass.find("Win32_PnPEntity"), 15, "Win32_PnPDevice");
    std::string otherShape = parentDeviceScript("ACPI\\PNP0103\\0");
    otherShape.replace(otherShape.find("-ExpandProperty"), 15, "-Property");
    std::string unquoted = devicePropertiesScript("ACPI\\PNP0103\\0");
    unquoted.replace(unquoted.find("'ACPI"), 1, "");
    for (const std::string& script : {otherClass, otherShape, unquoted, std::string("Get-Date")}) {
        EXPECT_FALSE(recogniseScript(script).query) << script;
    }
}

struct StandInRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

StandInRun runStandIn(const QStringList& arguments, const QString& machine) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELBO_SAMPLE_MACHINE"), machine);
    environment.remove(QStringLiteral("QUELBO_SAMPLE_LOG"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUELBO_STAND_IN), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, {}, "did not finish"};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The program prints the recorded bytes unchanged (CRLF included) with the recorded exit code;
// what it cannot answer fails with a line on standard error.
TEST(PowerShellStandIn, AnswersFromTheChosenMachineAndFailsOnWhatItCannotAnswer) {
    const QString machine = QStringLiteral(QUELBO_SAMPLES_FOLDER "/intel-laptop");
    const StandInRun bios = runStandIn(
        {QStringLiteral("-Command"),
         QStringLiteral("$biosInfo = Get-CimInstance -Class Win32_BIOS | Select-Object Name, "
                        "Version, Manufacturer | ConvertTo-Json\n$biosInfo")},
        QStringLiteral("intel-laptop"));
    EXPECT_EQ(bios.exitCode, 0) << bios.err.toStdString();
    EXPECT_TRUE(bios.out.startsWith("{\r\n    \"Name\":  \"F1CN52WW\",\r\n"))
        << bios.out.toStdString();
    EXPECT_TRUE(bios.out.endsWith("}\r\n"));

    const StandInRun parent = runStandIn(
        {QStringLiteral("-Command"),
         QString::fromStdString(parentDeviceScript(
             "hdaudio\\func_01&ven_10ec&dev_0257&subsys_17aa3810&rev_1000\\4&3a6f1e2c&0&0001"))},
        machine);
    EXPECT_EQ(parent.exitCode, 0) << parent.err.toStdString();
    EXPECT_EQ(parent.out, "PCI\\VEN_8086&DEV_A0C8&SUBSYS_380117AA&REV_20\\3&11583659&0&fb\r\n");

    const StandInRun unknownDevice = runStandIn(
        {QStringLiteral("-Command"), QString::fromStdString(parentDeviceScript("ROOT\\NONE\\0"))},
        machine);
    EXPECT_EQ(unknownDevice.exitCode, 1);
    EXPECT_TRUE(unknownDevice.out.isEmpty());
    EXPECT_TRUE(unknownDevice.err.contains("no answer")) << unknownDevice.err.toStdString();

    const StandInRun unknownScript =
        runStandIn({QStringLiteral("-Command"), QStringLiteral("Get-Date")}, machine);
    EXPECT_EQ(unknownScript.exitCode, 1);
    EXPECT_TRUE(unknownScript.err.contains("unrecognised script"))
        << unknownScript.err.toStdString();

    const StandInRun noMachine =
        runStandIn({QStringLiteral("-Command"), QString::fromStdString(pnpInventoryScript())},
                   QStringLiteral("no-such-machine"));
    EXPECT_EQ(noMachine.exitCode, 1);
    EXPECT_TRUE(noMachine.err.contains("no recorded machine")) << noMachine.err.toStdString();
}

} // namespace
} // namespace quelbo::standin
