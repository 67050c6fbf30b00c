#include "query_table.h"
#include "recorded_machine.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/device_properties.h"
#include "backends/windows/joined_queries.h"
#include "backends/windows/monitor_probes.h"
#include "backends/windows/pnp_inventory.h"

#include "model/json.h"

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

// A joined run is told apart from the scripts it holds, and each of them is recognised as the
// query it is, under the member name the run gives it.
TEST(PowerShellStandIn, RecognisesEachScriptOfAJoinedRun) {
    const struct {
        MachineQuery query;
        std::string_view kind;
    } parts[] = {
        {MachineQuery::Bios, "bios"},
        {MachineQuery::Processors, "processors"},
        {MachineQuery::BaseBoard, "base-board"},
        {MachineQuery::ComputerSystem, "computer-system"},
        {MachineQuery::OperatingSystem, "operating-system"},
        {MachineQuery::MemoryModules, "memory-modules"},
        {MachineQuery::PhysicalDisks, "physical-disks"},
        {MachineQuery::MonitorIdentity, "monitor-identity"},
        {MachineQuery::MonitorConnections, "monitor-connections"},
        {MachineQuery::MonitorSourceModes, "monitor-source-modes"},
        {MachineQuery::EdidRecords, "edid-registry"},
        {MachineQuery::SecureBoot, "secure-boot"},
        {MachineQuery::Csm, "csm"},
        {MachineQuery::Ahci, "ahci"},
    };
    std::vector<MachineQuery> all;
    for (const auto& part : parts) {
        all.push_back(part.query);
        // Each script alone is still the query it always was.
        const Recognition alone = recogniseScript(machineQueryScript(part.query));
        ASSERT_TRUE(alone.query) << part.kind << ": " << alone.problem;
        EXPECT_EQ(alone.query->kind->name, part.kind);
    }
    const Recognition joined = recogniseScript(joinedQueriesScript(all));
    ASSERT_TRUE(joined.query) << joined.problem;
    EXPECT_EQ(joined.query->kind->name, "joined-queries");
    ASSERT_EQ(joined.query->parts.size(), std::size(parts));
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_EQ(joined.query->parts[i].member, machineQueryName(parts[i].query));
        EXPECT_EQ(joined.query->parts[i].kind->name, parts[i].kind);
    }

    // A joined run holding a script the table does not know is not answered either.
    std::string changed = joinedQueriesScript({MachineQuery::Bios, MachineQuery::Csm});
    changed.replace(changed.find("NOVGA"), 5, "NOGUI");
    const Recognition stale = recogniseScript(changed);
    EXPECT_FALSE(stale.query);
    EXPECT_NE(stale.problem.find("CSM"), std::string::npos) << stale.problem;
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

    // A joined run prints, under each query's name, what that query prints alone.
    const StandInRun joined = runStandIn(
        {QStringLiteral("-Command"), QString::fromStdString(joinedQueriesScript(
                                         {MachineQuery::Bios, MachineQuery::SecureBoot}))},
        machine);
    EXPECT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_TRUE(joined.out.startsWith("{\r\n    \"BIOS\":  \"{\\r\\n    \\\"Name\\\":  "))
        << joined.out.toStdString();
    EXPECT_TRUE(joined.out.endsWith(",\r\n    \"SecureBoot\":  \"1\\r\\n\"\r\n}\r\n"))
        << joined.out.toStdString();
    const Json members = Json::parse(joined.out.toStdString());
    EXPECT_EQ(members.at("BIOS").get<std::string>(), bios.out.toStdString());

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
