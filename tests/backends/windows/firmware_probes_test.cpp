/*
 * Checks which scripts the Secure Boot, CSM and AHCI probes send to PowerShell, and how they and
 * the HPET probe turn the reply into Json. A scripted runner supplies the replies, and capturing
 * or runAnswered runs a probe and collects what it writes to the diagnostics. The three registry
 * probes turn a failure into false plus a diagnostic, whereas the HPET probe lets a failing
 * property query out as an exception. The HPET probe also reads the System bucket, so its entities
 * must be filed before it runs.
 */
#include "backends/windows/firmware_probes.h"

#include "model/records.h"
#include "backends/windows/device_properties.h"
#include "support/capturing.h"
#include "support/powershell_device_output.h"
#include "support/probe_machine.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::capturing;
using test::devicePropertiesOutput;
using test::failedRun;
using test::PnpEntityText;
using test::printedRun;
using test::runAnswered;
using ::testing::Not;
using ::testing::StartsWith;

using Machine = test::ProbeMachine;

using Query = QCoro::Task<Json> (*)(WindowsProbe&);

// ---------------------------------------------------------------------------------------------
// Scripts

TEST(FirmwareProbes, SendTheirScriptsToPowerShell) {
    // The script is compared as a whole, so a changed blank or line break in a probe's script
    // fails the test.
    struct Case {
        Query query;
        std::string script;
    };
    // The order counts: the checks after the loop pick the Secure Boot, CSM and AHCI scripts by
    // the indexes 0, 1 and 2.
    const Case cases[] = {
        {querySecureBoot,
         "$stateKeyPath = "
         "\"Registry::HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State\"\n"
         "if (Test-Path $stateKeyPath) {\n"
         "    try {\n"
         "        $secureBootEnabled = (Get-ItemProperty -Path $stateKeyPath -Name "
         "UEFISecureBootEnabled).UEFISecureBootEnabled\n"
         "        if ($secureBootEnabled -eq 1) {\n"
         "            Write-Host \"1\"\n"
         "        } else {\n"
         "            Write-Host \"0\"\n"
         "        }\n"
         "    } catch {\n"
         "        Write-Host \"无法获取 UEFISecureBootEnabled 的值\"\n"
         "    }\n"
         "} else {\n"
         "    Write-Host \"0\"\n"
         "}"},
        {queryCsm,
         "$stateKeyPath = \"Registry::HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\"\n"
         "$csmEnabled = (Get-ItemProperty -Path $stateKeyPath -Name "
         "SystemStartOptions).SystemStartOptions\n"
         "if ($csmEnabled -like \"*NOVGA*\") {\n"
         "    Write-Host \"0\"\n"
         "} else {\n"
         "    Write-Host \"1\"\n"
         "}"},
        {queryAhci,
         "Get-ItemProperty -Path \"HKLM:\\SYSTEM\\CurrentControlSet\\Services\\storahci\" | "
         "Select-Object Start | ConvertTo-Json"},
    };
    for (const auto& c : cases) {
        // No answer is registered here. The probe's result and diagnostics are ignored, and only
        // the recorded call is examined.
        Machine machine;
        std::string diagnostics;
        capturing(
            machine.diagnostics, [&] { return c.query(machine.probe); }, diagnostics);
        ASSERT_EQ(machine.processes.calls.size(), 1u);
        const auto& call = machine.processes.calls[0];
        EXPECT_EQ(call.program, "powershell");
        // An assertion that stops the test, because the lines below index into the arguments.
        ASSERT_EQ(call.arguments.size(), 2);
        EXPECT_EQ(call.arguments[0], "-Command");
        EXPECT_EQ(call.script(), c.script);
    }
    // Ties the public script functions to the texts that were really sent, so the two cannot drift
    // apart.
    EXPECT_EQ(secureBootScript(), std::string_view(cases[0].script));
    EXPECT_EQ(csmScript(), std::string_view(cases[1].script));
    EXPECT_EQ(ahciScript(), std::string_view(cases[2].script));
}

// ---------------------------------------------------------------------------------------------
// Registry flags

struct FlagCase {
    const char* what;
    ProcessResult answer;
    bool expected;
    // The exact text expected, with its line break. The empty default means that the probe must
    // write nothing.
    std::string diagnostics = "";
};

// Runs one probe against each answer. The needle is a piece of the probe's script under which the
// answer is registered. The result has to be a JSON boolean; the number 1 or the text "1" would
// not compare equal.
void expectFlags(Query query, const char* needle, const std::vector<FlagCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diagnostics;
        EXPECT_EQ(runAnswered(needle, c.answer, query, diagnostics), Json(c.expected));
        EXPECT_EQ(diagnostics, c.diagnostics);
    }
}

// Only the text 1, once its line break is removed, means on. Everything else is off, including
// "True" and the message the script prints when the value cannot be read. Those cases are silent,
// since the script itself ended normally; a non-zero exit code adds the prefix and the standard
// error text as a diagnostic.
TEST(QuerySecureBoot, IsOnOnlyForTheOutputOne) {
    expectFlags(
        querySecureBoot, "SecureBoot\\State",
        {
            {"1 and a line break", printedRun("1\r\n"), true},
            {"1 and a Unix line break", printedRun("1\n"), true},
            {"0", printedRun("0\r\n"), false},
            {"nothing", printedRun(""), false},
            {"the catch text", printedRun("无法获取 UEFISecureBootEnabled 的值\r\n"), false},
            {"True", printedRun("True\r\n"), false},
            {"a non-zero exit code", failedRun("Test-Path : denied"), false,
             "Error querying Secure Boot state: Test-Path : denied\n"},
        });
}

TEST(QueryCsm, IsOnUnlessTheScriptFoundNovga) {
    // The script prints 0 for NOEXECUTE=OPTIN NOVGA and 1 for NOEXECUTE=OPTIN alone or for no
    // value at all; the probe reads that flag.
    ProcessResult failedWithOne = failedRun("Get-ItemProperty : denied");
    // The output says 1 although the run failed. The expected false shows that the exit code is
    // looked at before the output.
    failedWithOne.standardOutput = "1\r\n";
    expectFlags(queryCsm, "SystemStartOptions",
                {
                    {"boot options with NOVGA", printedRun("0\r\n"), false},
                    {"boot options without NOVGA", printedRun("1\r\n"), true},
                    {"a non-zero exit code", failedWithOne, false,
                     "Error querying CSM state: Get-ItemProperty : denied\n"},
                    {"nothing", printedRun(""), false},
                });
}

TEST(RegistryFlags, APowerShellThatCannotStartGivesFalseAndADiagnostic) {
    const std::pair<Query, std::string> probes[] = {
        {querySecureBoot, "Error querying Secure Boot state: "},
        {queryCsm, "Error querying CSM state: "},
    };
    for (const auto& probeCase : probes) {
        const Query query = probeCase.first;
        const std::string& prefix = probeCase.second;
        Machine machine;
        // Here the process never runs, so there is neither an exit code nor output, and the
        // failure reaches the probe as an error of the runner.
        machine.processes.failToStart();
        std::string diagnostics;
        EXPECT_EQ(capturing(
                      machine.diagnostics, [&] { return query(machine.probe); }, diagnostics),
                  Json(false));
        // Each probe puts its own prefix before the same runner message, so a diagnostic tells
        // which category failed.
        EXPECT_EQ(diagnostics, prefix + "cannot start powershell: No such file or directory\n");
    }
}

// Start must be the JSON number 0. The text "0", null, 3 or a missing key is a readable answer
// that means off, without a diagnostic. A failed run, empty output, a text that is not JSON or a
// list around the object also gives false, but with a diagnostic.
TEST(QueryAhci, IsOnWhenTheDriverStartsAtBoot) {
    struct Case {
        const char* what;
        ProcessResult answer;
        bool expected;
        bool diagnostic;
    };
    const Case cases[] = {
        {"start 0", printedRun("{\r\n    \"Start\":  0\r\n}\r\n"), true, false},
        {"start 3", printedRun("{\r\n    \"Start\":  3\r\n}\r\n"), false, false},
        {"start as a text", printedRun("{\r\n    \"Start\":  \"0\"\r\n}\r\n"), false, false},
        {"start null", printedRun("{\r\n    \"Start\":  null\r\n}\r\n"), false, false},
        {"no start", printedRun("{\r\n\r\n}\r\n"), false, false},
        {"a non-zero exit code", failedRun("Get-ItemProperty : Cannot find path"), false, true},
        {"not JSON", printedRun("Get-ItemProperty : Cannot find path\r\n"), false, true},
        {"nothing", printedRun(""), false, true},
        {"a list", printedRun("[\r\n    {\r\n        \"Start\":  0\r\n    }\r\n]\r\n"), false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diagnostics;
        EXPECT_EQ(runAnswered("storahci", c.answer, queryAhci, diagnostics), Json(c.expected));
        if (c.diagnostic) {
            // The error text alone, on one line.
            EXPECT_FALSE(diagnostics.empty());
            EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1);
            // Unlike the Secure Boot and CSM probes, this one adds no prefix of its own.
            EXPECT_THAT(diagnostics, Not(StartsWith("Error")));
        } else {
            EXPECT_EQ(diagnostics, "");
        }
    }

    // Kept out of the table because a failed start is set on the runner and is not an answer to a
    // script.
    Machine machine;
    machine.processes.failToStart();
    std::string diagnostics;
    EXPECT_EQ(capturing(
                  machine.diagnostics, [&] { return queryAhci(machine.probe); }, diagnostics),
              Json(false));
    EXPECT_EQ(diagnostics, "cannot start powershell: No such file or directory\n");
}

// ---------------------------------------------------------------------------------------------
// HPET

const std::string kHpet = R"(ACPI\PNP0103\0)";

TEST(QueryHpet, GivesTheEventTimersNamePathsAndDescriptionOnBothPasses) {
    // The HPET probe asks for properties on the overview pass too, so both passes must give the
    // same Json and exactly one call.
    for (const bool overview : {false, true}) {
        SCOPED_TRACE(overview ? "overview" : "detailed");
        Machine machine(overview);
        // Three entities: one with another ID, then two event timers. The result must describe the
        // first timer, and the single call shows that the second is not queried.
        machine.file({"System", "Intel(R) 300 Series Chipset Family LPC Controller (Z390) - A305",
                      R"(PCI\VEN_8086&DEV_A305&SUBSYS_86941043&REV_10\3&11583659&0&F8)"});
        machine.file({"System", "High precision event timer", kHpet, "High precision event timer"});
        machine.file({"System", "Second timer", R"(ACPI\PNP0103\1)", "Second"});
        // The answer carries no bus-reported description, so the Description expected below has to
        // come from the filed entity.
        machine.processes.answerOutput(
            test::propertiesNeedle(kHpet),
            devicePropertiesOutput("\"\"", std::nullopt,
                                   {"ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)"}));
        std::string diagnostics;
        const Json hpet = capturing(
            machine.diagnostics, [&] { return queryHpet(machine.probe); }, diagnostics);
        EXPECT_EQ(hpet, (Json{{"Name", "High precision event timer"},
                              {"ACPI Path", R"(\_SB.PCI0.LPCB.HPET)"},
                              {"SubClass", ""},
                              {"Description", "High precision event timer"}}));
        ASSERT_EQ(machine.processes.calls.size(), 1u);
        EXPECT_EQ(machine.processes.calls[0].script(), devicePropertiesScript(kHpet));

        const PnpDevice record = PnpDevice::fromJson(hpet);
        EXPECT_EQ(record.name, "High precision event timer");
        EXPECT_EQ(record.acpiPath, R"(\_SB.PCI0.LPCB.HPET)");
        // The Json has no error code, and the record then falls back to -1, which keeps a missing
        // code apart from the code 0.
        EXPECT_EQ(record.configManagerErrorCode, -1);
    }
}

TEST(QueryHpet, TheEntityDescriptionReplacesTheBusReportedOneInItsPlace) {
    Machine machine;
    machine.file({"System", std::nullopt, kHpet, "High precision event timer"});
    machine.processes.answerOutput(
        test::propertiesNeedle(kHpet),
        devicePropertiesOutput("\"\"", "HPET", {"ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)"}));
    std::string diagnostics;
    const Json hpet = capturing(
        machine.diagnostics, [&] { return queryHpet(machine.probe); }, diagnostics);
    // An entity without a name is reported as "Unknown". Both sources offer a description here,
    // "HPET" from the bus and the longer text from the entity, and the entity's wins.
    EXPECT_EQ(hpet, (Json{{"Name", "Unknown"},
                          {"ACPI Path", R"(\_SB.PCI0.LPCB.HPET)"},
                          {"SubClass", ""},
                          {"Description", "High precision event timer"}}));

    // Without a Description of its own the bus-reported one stays.
    Machine bare;
    bare.file({"System", "High precision event timer", kHpet});
    bare.processes.answerOutput(test::propertiesNeedle(kHpet),
                                devicePropertiesOutput("\"\"", "HPET", {}));
    // With an empty list of location paths the ACPI Path key is left out, not set to an empty
    // text.
    EXPECT_EQ(
        capturing(
            bare.diagnostics, [&] { return queryHpet(bare.probe); }, diagnostics),
        (Json{{"Name", "High precision event timer"}, {"SubClass", ""}, {"Description", "HPET"}}));
}

TEST(QueryHpet, NoEventTimerGivesTheEmptyMapWithoutAQuery) {
    Machine machine;
    machine.file({"System", "PCI Express Root Complex", R"(ACPI\PNP0A08\0)"});
    // An entity whose ID is null has to be skipped, because reading null as a string would throw
    // and fail the whole category. The ID is overwritten after the entity is built.
    Json nullId = test::pnpEntity({"System", "Null", "x"});
    nullId["PNPDeviceID"] = nullptr;
    // Relies on the System bucket being there; the entity filed above is already in it.
    machine.probe.buckets.find("System")->push_back(nullId);
    std::string diagnostics;
    EXPECT_EQ(capturing(
                  machine.diagnostics, [&] { return queryHpet(machine.probe); }, diagnostics),
              Json::object());
    EXPECT_TRUE(machine.processes.calls.empty());
}

TEST(QueryHpet, AFailingPropertyQueryFailsTheCategoryAndIdsAreQuoted) {
    const std::string id = R"(ACPI\PNP0103\it's)";
    Machine machine;
    machine.file({"System", "High precision event timer", id});
    // The needle holds the ID with its quote doubled. If the probe sent the ID unquoted, this
    // answer would not match and the error text below would differ.
    machine.processes.answer(R"(-InstanceId 'ACPI\PNP0103\it''s' -KeyName @()",
                             failedRun("Get-PnpDeviceProperty : Access is denied."));
    std::string error;
    try {
        std::string diagnostics;
        capturing(
            machine.diagnostics, [&] { return queryHpet(machine.probe); }, diagnostics);
    } catch (const std::exception& e) {
        // The exception passes through capturing. Had nothing been thrown, error would stay empty
        // and the comparison below would fail.
        error = e.what();
    }
    EXPECT_EQ(error, "Failed to get device info: Get-PnpDeviceProperty : Access is denied.");
}

// ---------------------------------------------------------------------------------------------
// Registration

TEST(DeviceAndFirmwareProbes, AreTheOperationsOfTheirCategories) {
    using T = InfoCategory;
    const CategoryOperations operations = windowsCategoryOperations();
    // Only checks that each of these categories has an operation in its slot; the Secure Boot slot
    // is also run below.
    for (auto category : {T::DiskController, T::GPU, T::Audio, T::Network, T::Bluetooth, T::AHCI,
                          T::HPET, T::SecureBoot, T::CSM}) {
        EXPECT_TRUE(operations.byIndex[categoryIndex(category)]) << categoryKey(category);
    }
    Machine machine;
    machine.processes.answerOutput("SecureBoot\\State", "1\r\n");
    std::string diagnostics;
    // Calls the probe through the table. The output 1 has to come back as true, which shows that
    // this slot leads to a probe reading the Secure Boot script's answer.
    EXPECT_EQ(capturing(
                  machine.diagnostics,
                  [&] { return operations.byIndex[categoryIndex(T::SecureBoot)](machine.probe); },
                  diagnostics),
              Json(true));
}

} // namespace
} // namespace quelbo
