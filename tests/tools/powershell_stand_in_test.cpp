#include "query_table.h"
#include "recorded_machine.h"

#include "backends/windows/device_batches.h"
#include "backends/windows/device_properties.h"
#include "backends/windows/joined_queries.h"
#include "backends/windows/monitor_probes.h"
#include "backends/windows/pnp_inventory.h"

#include "model/json.h"
#include "model/text.h"
#include "platform/process_runner.h"
#include "support/console_bytes.h"
#include "support/wait.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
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
        {MachineQuery::NetworkAddresses, "network-addresses"},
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

StandInRun runStandIn(const QStringList& arguments, const QString& machine,
                      const std::vector<std::pair<QString, QString>>& faults = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELBO_SAMPLE_MACHINE"), machine);
    for (const char* name :
         {"QUELBO_SAMPLE_LOG", "QUELBO_STANDIN_DELAY_MS", "QUELBO_STANDIN_WARNING",
          "QUELBO_STANDIN_HANG", "QUELBO_STANDIN_HANG_MS"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const auto& [name, value] : faults) {
        environment.insert(name, value);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUELBO_STAND_IN), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, {}, "did not finish"};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QStringList commandOf(const std::string& script) {
    return {QStringLiteral("-Command"), QString::fromStdString(script)};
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

    // A joined run prints a line per query as it ends: its name and what it prints alone, in
    // ConvertTo-Json's compressed form.
    const StandInRun joined = runStandIn(
        commandOf(joinedQueriesScript({MachineQuery::Bios, MachineQuery::SecureBoot})), machine);
    EXPECT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_TRUE(
        joined.out.startsWith("{\"JoinedQuery\":\"BIOS\",\"Printed\":\"{\\r\\n    \\\"Name\\\":  "))
        << joined.out.toStdString();
    const QList<QByteArray> lines = joined.out.split('\n');
    ASSERT_EQ(lines.size(), 3) << joined.out.toStdString();
    EXPECT_EQ(Json::parse(lines[0].toStdString()).at("Printed").get<std::string>(),
              bios.out.toStdString());
    EXPECT_EQ(lines[1], "{\"JoinedQuery\":\"SecureBoot\",\"Printed\":\"1\\r\\n\"}\r");
    EXPECT_EQ(lines[2], "");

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

// A query that warns gets the warning line the console host prints on standard output: before
// its output alone, before the document of a batch asking about the device, before its answer
// line in a joined run. A hung query holds its run: killed at its time limit, the run leaves
// what it printed before the query behind.
TEST(PowerShellStandIn, PlaysAWarningAndAHungQueryAsWindowsPowerShellPrintsThem) {
    const QString machine = QStringLiteral("intel-laptop");
    const std::pair<QString, QString> warnProcessors{QStringLiteral("QUELBO_STANDIN_WARNING"),
                                                     QStringLiteral("processors")};
    // The warning reaches the pipe as every other text does: in the console's code page on
    // Windows (its Chinese words), UTF-8 elsewhere.
    const QByteArray warning =
        QByteArray::fromStdString(test::asConsoleBytes(std::string(kWarningLine)));
    const StandInRun plain =
        runStandIn(commandOf(machineQueryScript(MachineQuery::Processors)), machine);
    const StandInRun warned = runStandIn(commandOf(machineQueryScript(MachineQuery::Processors)),
                                         machine, {warnProcessors});
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_EQ(warned.out, warning + plain.out);

    const std::vector<MachineQuery> three = {MachineQuery::Bios, MachineQuery::Processors,
                                             MachineQuery::Csm};
    const StandInRun joinedPlain = runStandIn(commandOf(joinedQueriesScript(three)), machine);
    const StandInRun joinedWarned =
        runStandIn(commandOf(joinedQueriesScript(three)), machine, {warnProcessors});
    const qsizetype second = joinedPlain.out.indexOf("{\"JoinedQuery\":\"Processors\"");
    ASSERT_GT(second, 0);
    EXPECT_EQ(joinedWarned.out, QByteArray(joinedPlain.out).insert(second, warning));

    const std::string controller = "PCI\\VEN_8086&DEV_A0C8&SUBSYS_380117AA&REV_20\\3&11583659&0&FB";
    const std::pair<QString, QString> warnDevice{
        QStringLiteral("QUELBO_STANDIN_WARNING"),
        QString::fromStdString("device-properties:" + asciiLower(controller))};
    const StandInRun batchWarned =
        runStandIn(commandOf(devicePropertiesBatchScript({controller})), machine, {warnDevice});
    const StandInRun batchPlain =
        runStandIn(commandOf(devicePropertiesBatchScript({controller})), machine);
    EXPECT_EQ(batchWarned.exitCode, 0) << batchWarned.err.toStdString();
    EXPECT_EQ(batchWarned.out, warning + batchPlain.out);
    const StandInRun otherDevice = runStandIn(
        commandOf(devicePropertiesBatchScript({"ACPI\\PNP0103\\0"})), machine, {warnDevice});
    EXPECT_FALSE(otherDevice.out.contains(warning));

    // CSM hangs for 20 s; the run is killed after 1 s with the BIOS line alone written.
    QtProcessRunner processes;
    qputenv("QUELBO_SAMPLE_MACHINE", machine.toUtf8());
    qputenv("QUELBO_STANDIN_HANG", "csm");
    qputenv("QUELBO_STANDIN_HANG_MS", "20000");
    const ProcessResult hung = test::waitFor(processes.run(QStringLiteral(QUELBO_STAND_IN),
                                                           commandOf(joinedQueriesScript(three)),
                                                           std::chrono::milliseconds(1000)));
    qunsetenv("QUELBO_STANDIN_HANG");
    qunsetenv("QUELBO_STANDIN_HANG_MS");
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(QByteArray::fromStdString(hung.standardOutput),
              joinedPlain.out.left(joinedPlain.out.indexOf("{\"JoinedQuery\":\"CSM\"")));
}

} // namespace
} // namespace quelbo::standin
