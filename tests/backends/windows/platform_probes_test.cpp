#include "backends/windows/platform_probes.h"

#include "knowledge/identification/cpu_identification.h"
#include "support/capturing.h"
#include "support/probe_machine.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <QCoroTask>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::capturing;
using test::failedRun;
using test::printedRun;
using test::runAnswered;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Windows PowerShell 5.1 ends its lines with CRLF; the canned outputs are written with "\n".
std::string crlf(std::string_view text) {
    std::string result;
    for (char c : text) {
        // The carriage return goes in before the line feed is copied, so "a\n" becomes "a\r\n".
        // Input must use bare "\n"; text that already has CRLF would come out as "\r\r\n".
        if (c == '\n') {
            result.push_back('\r');
        }
        result.push_back(c);
    }
    return result;
}

using Machine = test::ProbeMachine;

// ---------------------------------------------------------------------------------------------
// Scripts

TEST(PlatformProbes, SendTheirScriptsToPowerShell) {
    // A plain function pointer is enough for the queries that take just the probe. The processor
    // query needs a CPUID source too, so its row uses a captureless lambda, which converts to the
    // same pointer type.
    struct Case {
        QCoro::Task<Json> (*query)(WindowsProbe&);
        std::vector<std::string> scripts;
    };
    // Scripts are compared character for character, line breaks and indentation included, so an
    // edit to a script's text has to be repeated here. The motherboard row lists two scripts in
    // the order they are started: board first, then computer system.
    const Case cases[] = {
        {queryBios,
         {"$biosInfo = Get-CimInstance -Class Win32_BIOS | Select-Object Name, Version, "
          "Manufacturer | ConvertTo-Json\n$biosInfo"}},
        {queryMotherboard,
         {"$result = Get-CimInstance -ClassName Win32_BaseBoard | Select-Object Manufacturer, "
          "Model, Name, Product, SerialNumber, Tag, Version\n$result | ConvertTo-Json",
          "$result = Get-CimInstance -ClassName Win32_ComputerSystem | Select-Object "
          "Manufacturer, Name, Model, NumberOfProcessors, TotalPhysicalMemory, PCSystemType, "
          "CurrentTimeZone\n$result | ConvertTo-Json"}},
        {queryOperatingSystem,
         {"$result = Get-CimInstance -ClassName Win32_OperatingSystem | Select-Object Caption, "
          "CSName, OSArchitecture, BuildNumber, SerialNumber\n$result | ConvertTo-Json"}},
        {queryMemory,
         {"$result = Get-CimInstance -ClassName Win32_PhysicalMemory | ForEach-Object {\n"
          "    [PSCustomObject]@{\n"
          "        BankLabel = $_.BankLabel\n"
          "        Capacity = $_.Capacity\n"
          "        ConfiguredClockSpeed = $_.ConfiguredClockSpeed\n"
          "        DeviceLocator = $_.DeviceLocator\n"
          "        Manufacturer = $_.Manufacturer\n"
          "        MemoryType = $_.MemoryType\n"
          "        PartNumber = $_.PartNumber\n"
          "        SerialNumber = $_.SerialNumber\n"
          "        SMBIOSMemoryType = $_.SMBIOSMemoryType\n"
          "        Speed = $_.Speed\n"
          "    }\n"
          "}\n"
          "$result | ConvertTo-Json"}},
        {queryDisks,
         {"$result = Get-PhysicalDisk | Select-Object Model, BusType, MediaType, Size, UniqueId, "
          "HealthStatus, FriendlyName, Manufacturer, SerialNumber, PhysicalSectorSize, "
          "LogicalSectorSize\n$result | ConvertTo-Json"}},
        {[](WindowsProbe& p) { return queryProcessors(p, nativeCpuid()); },
         {"$result = Get-CimInstance -ClassName Win32_Processor | Select-Object Manufacturer, "
          "Name, NumberOfCores, NumberOfEnabledCore, NumberOfLogicalProcessors, ProcessorId, "
          "ThreadCount, Family, Description, Caption, Architecture, DeviceID, ProcessorType, "
          "SocketDesignation, MaxClockSpeed, VirtualizationFirmwareEnabled\n"
          "$result | ConvertTo-Json"}},
    };
    for (const auto& c : cases) {
        // No answers are registered here. The returned Json and the diagnostics are ignored, and
        // just the recorded calls are inspected.
        Machine machine;
        std::string diagnostics;
        capturing(
            machine.diagnostics, [&] { return c.query(machine.probe); }, diagnostics);
        const auto& calls = machine.processes.calls;
        // This has to stop the test on a mismatch, because the loop below indexes calls by the
        // position of the expected script.
        ASSERT_EQ(calls.size(), c.scripts.size()) << c.scripts[0];
        for (std::size_t i = 0; i < c.scripts.size(); ++i) {
            EXPECT_EQ(calls[i].program, "powershell");
            // The script travels as one argument after -Command, so exactly two arguments are
            // expected however many lines the script has.
            ASSERT_EQ(calls[i].arguments.size(), 2);
            EXPECT_EQ(calls[i].arguments[0], "-Command");
            EXPECT_EQ(calls[i].script(), c.scripts[i]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Single records: BIOS and operating system

struct RecordCase {
    // Shown through SCOPED_TRACE, so a failing expectation tells which row of the table it belongs
    // to.
    const char* what;
    ProcessResult answer;
    // An empty object stands for "no record"; the reason is then found in the diagnostic alone.
    Json expected;
    std::string diagnostic; // the whole output, or a prefix when it ends in ": "
};

// Compares a diagnostic in one of two ways. An expected text ending in ": " is a prefix, used
// where the rest is an error message whose wording these tests do not fix: "Error fetching bios
// info: " accepts any single line that starts so. Any other text must match in full, and an empty
// one therefore demands that nothing was reported.
void expectDiagnostic(const std::string& actual, const std::string& expected) {
    if (expected.ends_with(": ")) {
        EXPECT_THAT(actual, StartsWith(expected));
        // With the tail left open, counting line feeds still ensures that one message was written,
        // not several.
        EXPECT_EQ(std::count(actual.begin(), actual.end(), '\n'), 1) << actual;
    } else {
        EXPECT_EQ(actual, expected);
    }
}

// Covers the ways a BIOS query can end: a record passed on unchanged, or an empty object with a
// message that differs by cause. A lone line break counts as empty output, while text that is not
// JSON and JSON that is not an object share one error prefix.
TEST(PlatformProbes, QueryBios) {
    const std::string bios = crlf(R"({
    "Name":  "1.20.0",
    "Version":  "DELL   - 1072009",
    "Manufacturer":  "Dell Inc."
}
)");
    const RecordCase cases[] = {
        {"record", printedRun(bios),
         Json::parse(R"({"Name": "1.20.0", "Version": "DELL   - 1072009",
                         "Manufacturer": "Dell Inc."})"),
         ""},
        {"empty output", printedRun("\r\n"), Json::object(), "No System information found.\n"},
        {"failed run", failedRun("Get-CimInstance : Access denied"), Json::object(),
         "Failed to fetch bios info: Get-CimInstance : Access denied\n"},
        {"not JSON", printedRun("WARNING: x\r\n"), Json::object(), "Error fetching bios info: "},
        {"not an object", printedRun("[\r\n    1\r\n]\r\n"), Json::object(),
         "Error fetching bios info: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diagnostics;
        EXPECT_EQ(runAnswered("Win32_BIOS", c.answer, queryBios, diagnostics), c.expected);
        expectDiagnostic(diagnostics, c.diagnostic);
    }

    // A process that cannot be started is a different path from one that runs and fails. The start
    // error must not escape from the query; it ends up in the diagnostic behind the same prefix as
    // a parse error, with an empty object as the result.
    Machine withoutPowerShell;
    withoutPowerShell.processes.failToStart();
    std::string diagnostics;
    EXPECT_EQ(capturing(
                  withoutPowerShell.diagnostics, [&] { return queryBios(withoutPowerShell.probe); },
                  diagnostics),
              Json::object());
    EXPECT_EQ(diagnostics,
              "Error fetching bios info: cannot start powershell: No such file or directory\n");
}

// Unlike the BIOS query, this one has no message of its own for empty output: it is reported under
// the same prefix as a failed run or a wrong JSON type. The record holds non-ASCII text, which
// must come through intact.
TEST(PlatformProbes, QueryOperatingSystem) {
    const std::string system = crlf(R"({
    "Caption":  "Microsoft Windows 11 专业版",
    "CSName":  "DESKTOP-7Q2M1K9",
    "OSArchitecture":  "64 位",
    "BuildNumber":  "22631",
    "SerialNumber":  "00331-10000-00001-AA123"
}
)");
    // The expected record is parsed from the very text the process prints, so the first row
    // demands that no key is added, dropped or altered.
    const RecordCase cases[] = {
        {"record", printedRun(system), Json::parse(system), ""},
        {"empty output", printedRun(""), Json::object(), "Error executing PowerShell script: "},
        {"failed run", failedRun("Invalid class"), Json::object(),
         "Error executing PowerShell script: Invalid class\n"},
        {"not an object", printedRun("\"text\"\r\n"), Json::object(),
         "Error executing PowerShell script: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diagnostics;
        EXPECT_EQ(runAnswered("Win32_OperatingSystem", c.answer, queryOperatingSystem, diagnostics),
                  c.expected);
        expectDiagnostic(diagnostics, c.diagnostic);
    }
}

// ---------------------------------------------------------------------------------------------
// Processors

// CPUID registers of a processor with SSE3, SSSE3, SSE4.1, SSE4.2, AVX and AVX2; counts its
// uses, or fails every time.
class FakeCpuid final : public CpuidSource {
public:
    explicit FakeCpuid(bool fails = false) : fails_(fails) {}

    // Answers by leaf alone and ignores the subleaf. The use is counted before the possible throw,
    // so failed reads are counted as well.
    CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t) const override {
        ++uses;
        if (fails_) {
            throw std::runtime_error("no CPUID here");
        }
        if (leaf == 1) {
            // The third register is ECX, where leaf 1 reports SSE3 in bit 0, SSSE3 in bit 9,
            // SSE4.1 in bit 19, SSE4.2 in bit 20 and AVX in bit 28.
            return {0, 0, (1u << 0) | (1u << 9) | (1u << 19) | (1u << 20) | (1u << 28), 0};
        }
        if (leaf == 7) {
            // The second register is EBX; bit 5 of leaf 7 reports AVX2.
            return {0, 1u << 5, 0, 0};
        }
        // All other leaves read as zero, so no further feature can appear in the expected list.
        return {};
    }

    // Mutable because cpuid() is const in the interface, yet the tests need to see whether it was
    // called.
    mutable int uses = 0;

private:
    bool fails_;
};

// One processor is printed as a bare object, not as a list of one, so this text also exercises the
// wrapping into an array. The fields agree with each other: the low half of ProcessorId, 000806EA,
// encodes family 6, model 0x8E = 142 and stepping 10, as Description says.
const std::string kLaptopProcessor = crlf(R"({
    "Manufacturer":  "GenuineIntel",
    "Name":  "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz",
    "NumberOfCores":  4,
    "NumberOfEnabledCore":  4,
    "NumberOfLogicalProcessors":  8,
    "ProcessorId":  "BFEBFBFF000806EA",
    "ThreadCount":  8,
    "Family":  198,
    "Description":  "Intel64 Family 6 Model 142 Stepping 10",
    "Caption":  "Intel64 Family 6 Model 142 Stepping 10",
    "Architecture":  9,
    "DeviceID":  "CPU0",
    "ProcessorType":  3,
    "SocketDesignation":  "U3E1",
    "MaxClockSpeed":  1992,
    "VirtualizationFirmwareEnabled":  true
}
)");

// Two sockets; the second reports no Name and no VirtualizationFirmwareEnabled.
const std::string kTwoProcessors = crlf(R"([
    {
        "Manufacturer":  "AuthenticAMD",
        "Name":  "AMD Ryzen 7 2700X Eight-Core Processor         ",
        "NumberOfCores":  8,
        "NumberOfEnabledCore":  8,
        "NumberOfLogicalProcessors":  16,
        "ProcessorId":  "178BFBFF00800F82",
        "ThreadCount":  16,
        "Family":  107,
        "Description":  "AMD64 Family 23 Model 8 Stepping 2",
        "Caption":  "AMD64 Family 23 Model 8 Stepping 2",
        "Architecture":  9,
        "DeviceID":  "CPU0",
        "ProcessorType":  3,
        "SocketDesignation":  "AM4",
        "MaxClockSpeed":  3700,
        "VirtualizationFirmwareEnabled":  false
    },
    {
        "Manufacturer":  "AuthenticAMD",
        "Name":  null,
        "NumberOfCores":  8,
        "NumberOfEnabledCore":  8,
        "NumberOfLogicalProcessors":  16,
        "ProcessorId":  "178BFBFF00800F82",
        "ThreadCount":  16,
        "Family":  107,
        "Description":  "AMD64 Family 23 Model 8 Stepping 2",
        "Caption":  "AMD64 Family 23 Model 8 Stepping 2",
        "Architecture":  9,
        "DeviceID":  "CPU1",
        "ProcessorType":  3,
        "SocketDesignation":  "AM4",
        "MaxClockSpeed":  3700
    }
]
)");

// A machine built with false runs the detailed pass, in which the features are read through CPUID.
// The sixteen printed fields must come back unchanged, followed by the two added ones.
TEST(QueryProcessors, DetailedPassAddsCodenameAndFeatures) {
    // The lone object is wrapped by hand, as the query must return a list even for a single
    // processor. The two keys are appended in the order the query is expected to add them, which
    // matters for the dump comparison below.
    Json expected = Json::array({Json::parse(kLaptopProcessor)});
    expected[0]["Codename"] = "Kaby Lake-R";
    expected[0]["SIMD Features"] = "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2";
    // A warning the console host writes on standard output, before or after the JSON, costs
    // nothing.
    for (const std::string& output :
         {kLaptopProcessor, crlf("WARNING: CIM is slow\n") + kLaptopProcessor,
          kLaptopProcessor + crlf("警告: CIM 服务器正忙。\n")}) {
        // Built anew for each output, so that neither a registered answer nor a diagnostic carries
        // over to the next round.
        Machine machine(false);
        machine.processes.answerOutput("Win32_Processor", output);
        const FakeCpuid cpuid;
        std::string diagnostics;
        const Json processors = capturing(
            machine.diagnostics, [&] { return queryProcessors(machine.probe, cpuid); },
            diagnostics);
        EXPECT_EQ(processors, expected) << output;
        EXPECT_EQ(processors.dump(), expected.dump()); // the eighteen keys in order
        EXPECT_EQ(diagnostics, "");
    }
}

// A machine built with true runs the overview pass: codenames are still looked up, but the SIMD
// features stay null and the CPUID source is left alone.
TEST(QueryProcessors, OverviewPassLeavesFeaturesUnset) {
    Machine machine(true);
    machine.processes.answerOutput("Win32_Processor", kTwoProcessors);
    const FakeCpuid cpuid;
    std::string diagnostics;
    const Json processors = capturing(
        machine.diagnostics, [&] { return queryProcessors(machine.probe, cpuid); }, diagnostics);

    // Stops the test here on a wrong count, since both elements are indexed below.
    ASSERT_EQ(processors.size(), 2u);
    // Both records describe family 23, model 8, stepping 2, so both must give the same codename.
    EXPECT_EQ(processors[0]["Codename"], "Pinnacle Ridge");
    // The trailing blanks of the name are kept; the query does not trim what Windows reports.
    EXPECT_EQ(processors[0]["Name"], "AMD Ryzen 7 2700X Eight-Core Processor         ");
    // No name: the signature alone decides, as the row has no marker.
    EXPECT_EQ(processors[1]["Codename"], "Pinnacle Ridge");
    // A null name stays null, whereas the missing virtualization flag is filled in as false.
    EXPECT_TRUE(processors[1]["Name"].is_null());
    EXPECT_EQ(processors[1]["VirtualizationFirmwareEnabled"], false);
    for (const Json& processor : processors) {
        // The key must exist even though its value is null, so that records of both passes have
        // the same shape. For the second processor the 18 keys are 15 printed ones, the defaulted
        // virtualization flag, the codename and the features.
        ASSERT_TRUE(processor.contains("SIMD Features"));
        EXPECT_TRUE(processor["SIMD Features"].is_null());
        EXPECT_EQ(processor.size(), 18u);
    }
    // Proves that the features were not read and then thrown away: the source was not asked even
    // once.
    EXPECT_EQ(cpuid.uses, 0);
}

// Whatever goes wrong, the result is an empty list and not a partial one. A single count given as
// text, or a CPUID read that throws, discards the whole answer, even when the output held two
// valid processors.
TEST(QueryProcessors, FailuresGiveNoProcessors) {
    struct Case {
        const char* what;
        ProcessResult answer;
        bool cpuidFails;
        std::string diagnostics; // whole text, or a prefix when it ends in ": "
    };
    // The warning row expects two messages, one for the odd output and one for the resulting lack
    // of processors. The echoed warning ends in a bare "\n" although the process printed CRLF, so
    // its line end is stripped before it is reported. An empty JSON list gives just the second
    // message.
    const Case cases[] = {
        {"a warning and no JSON", printedRun(crlf("WARNING: CIM is slow\n")), false,
         "Unexpected output format: WARNING: CIM is slow\nNo CPU information found.\n"},
        {"no processors", printedRun("[\r\n\r\n]\r\n"), false, "No CPU information found.\n"},
        {"failed run", failedRun("Access denied"), false,
         "Failed to fetch CPU info: Access denied\n"},
        {"broken JSON", printedRun("[\r\n    {\r\n"), false, "Error fetching CPU info: "},
        {"a number as text", printedRun(crlf("{\n    \"NumberOfCores\":  \"4\"\n}\n")), false,
         "Error fetching CPU info: "},
        {"CPUID failing", printedRun(kTwoProcessors), true, "Error CPU info: no CPUID here\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine(false);
        machine.processes.answer("Win32_Processor", c.answer);
        const FakeCpuid cpuid(c.cpuidFails);
        std::string diagnostics;
        EXPECT_EQ(capturing(
                      machine.diagnostics, [&] { return queryProcessors(machine.probe, cpuid); },
                      diagnostics),
                  Json::array());
        expectDiagnostic(diagnostics, c.diagnostics);
    }
}

// ---------------------------------------------------------------------------------------------
// Motherboard

const std::string kBaseBoard = crlf(R"({
    "Manufacturer":  "LENOVO",
    "Model":  null,
    "Name":  "Base Board",
    "Product":  "20KHCTO1WW",
    "SerialNumber":  "L1HF8AB01XY",
    "Tag":  "Base Board",
    "Version":  "SDK0J40697 WIN"
}
)");

// Both parameters are raw JSON tokens, pasted in without quoting. A caller passes R"("HP")" for a
// string and "null", "2" or "2.0" for other values, which lets the tests choose the JSON type as
// well as the value.
std::string computerSystem(const std::string& manufacturer, const std::string& pcSystemType) {
    return crlf(R"({
    "Manufacturer":  )" +
                manufacturer + R"(,
    "Name":  "DESKTOP-7Q2M1K9",
    "Model":  "20KHCTO1WW",
    "NumberOfProcessors":  1,
    "TotalPhysicalMemory":  17021132800,
    "PCSystemType":  )" +
                pcSystemType + R"(,
    "CurrentTimeZone":  480
}
)");
}

// As in computerSystem, the manufacturer is a raw JSON token and has to bring its own quotes.
// Model is null and Name is generic here, so a result that shows a real model or name must have
// taken it from the other query.
std::string baseBoard(const std::string& manufacturer) {
    return crlf(R"({
    "Manufacturer":  )" +
                manufacturer + R"(,
    "Model":  null,
    "Name":  "Base Board",
    "Product":  "PRIME Z390-A",
    "SerialNumber":  "190436761602181",
    "Tag":  "Base Board",
    "Version":  "Rev X.0x"
}
)");
}

// Both queries are asked at once; the detection's one PowerShell answers them in turn.
TEST(QueryMotherboard, AsksBothQueriesAtOnce) {
    Machine machine;
    ProcessResult board = printedRun(baseBoard(R"("ASUSTeK COMPUTER INC.")"));
    ProcessResult system = printedRun(computerSystem(R"("System manufacturer")", "1"));
    machine.processes.answer("Win32_BaseBoard", board, std::chrono::milliseconds(50));
    machine.processes.answer("Win32_ComputerSystem", system, std::chrono::milliseconds(50));
    std::string diagnostics;
    std::size_t startedBeforeAwaiting = 0;
    const Json motherboard = capturing(
        machine.diagnostics,
        [&] {
            auto task = queryMotherboard(machine.probe);
            startedBeforeAwaiting = machine.processes.calls.size();
            return task;
        },
        diagnostics);
    EXPECT_EQ(startedBeforeAwaiting, 1u);
    EXPECT_EQ(machine.processes.calls.size(), 2u);
    EXPECT_EQ(machine.processes.sessions, 1);
    EXPECT_EQ(motherboard.dump(), R"({"Manufacturer":"ASUSTeK COMPUTER INC.","Model":"20KHCTO1WW",)"
                                  R"("Name":"DESKTOP-7Q2M1K9","Chipset":"UNKNOWN",)"
                                  R"("Product":"PRIME Z390-A","Platform":"Desktop"})");
    EXPECT_EQ(diagnostics, "");
}

// The halves fail independently: losing one costs its own fields, which become empty strings, and
// the other half is still used. The maker falls back from the board to the system when the board
// gives none, be it empty, null or unavailable.
TEST(QueryMotherboard, MergesBoardAndSystem) {
    struct Case {
        const char* what;
        ProcessResult board;
        ProcessResult system;
        Json expected; // the keys that matter for the case
        std::string diagnostics;
    };
    // Failure texts differ by half and by cause. Without the system half the platform still gets a
    // value, Desktop, instead of an empty string.
    const Case cases[] = {
        {"empty board maker",
         printedRun(baseBoard(R"("")")),
         printedRun(computerSystem(R"("LENOVO")", "2")),
         {{"Manufacturer", "LENOVO"}, {"Product", "PRIME Z390-A"}, {"Platform", "Laptop"}},
         ""},
        {"board maker wins",
         printedRun(baseBoard(R"("Micro-Star International Co., Ltd.")")),
         printedRun(computerSystem(R"("LENOVO")", "2")),
         {{"Manufacturer", "Micro-Star International Co., Ltd."}},
         ""},
        {"no maker anywhere",
         printedRun(baseBoard("null")),
         printedRun(computerSystem("null", "1")),
         {{"Manufacturer", ""}},
         ""},
        {"board query failed",
         failedRun("Access denied"),
         printedRun(computerSystem(R"("HP")", "10")),
         {{"Manufacturer", "HP"}, {"Product", ""}, {"Platform", "Laptop"}},
         "Failed to fetch BaseBoard info: Access denied\n"},
        {"board query empty",
         printedRun("\r\n"),
         printedRun(computerSystem(R"("HP")", "1")),
         {{"Manufacturer", "HP"}, {"Product", ""}},
         "No BaseBoard information found.\n"},
        {"board not JSON",
         printedRun("WARNING: x\r\n"),
         printedRun(computerSystem(R"("HP")", "1")),
         {{"Manufacturer", "HP"}, {"Product", ""}},
         "Error fetching BaseBoard info: "},
        {"system query empty",
         printedRun(baseBoard(R"("ASRock")")),
         printedRun(""),
         {{"Manufacturer", "ASRock"}, {"Model", ""}, {"Name", ""}, {"Platform", "Desktop"}},
         "No System information found.\n"},
        // Two boards come as a list: the board half is dropped, the system half still counts.
        {"board is a list",
         printedRun("[\r\n    {\r\n\r\n    },\r\n    {\r\n\r\n    }\r\n]\r\n"),
         printedRun(computerSystem(R"("Dell Inc.")", "2")),
         {{"Manufacturer", "Dell Inc."},
          {"Product", ""},
          {"Model", "20KHCTO1WW"},
          {"Platform", "Laptop"}},
         "Error fetching motherboard info: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine;
        machine.processes.answer("Win32_BaseBoard", c.board);
        machine.processes.answer("Win32_ComputerSystem", c.system);
        std::string diagnostics;
        const Json motherboard = capturing(
            machine.diagnostics, [&] { return queryMotherboard(machine.probe); }, diagnostics);
        // The record has its six keys in every one of these cases, so readers need not test for
        // absent ones. It is asserted before the loop looks keys up.
        ASSERT_EQ(motherboard.size(), 6u);
        // Just the keys named by the row are compared; the rest may hold anything.
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(motherboard[key], value) << key;
        }
        expectDiagnostic(diagnostics, c.diagnostics);
    }
}

// Types 2, 8, 9 and 10 give Laptop; the other values tried here, null among them, give Desktop.
TEST(QueryMotherboard, PlatformFromSystemType) {
    // "2.0" is a number, though not written as an integer.
    const std::pair<const char*, std::string> cases[] = {
        {"0", "Desktop"}, {"1", "Desktop"},    {"2", "Laptop"},   {"3", "Desktop"},
        {"4", "Desktop"}, {"8", "Laptop"},     {"9", "Laptop"},   {"10", "Laptop"},
        {"7", "Desktop"}, {"null", "Desktop"}, {"2.0", "Laptop"},
    };
    for (const auto& [type, platform] : cases) {
        Machine machine;
        machine.processes.answerOutput("Win32_BaseBoard", kBaseBoard);
        machine.processes.answerOutput("Win32_ComputerSystem", computerSystem(R"("LENOVO")", type));
        std::string diagnostics;
        EXPECT_EQ(capturing(
                      machine.diagnostics, [&] { return queryMotherboard(machine.probe); },
                      diagnostics)["Platform"],
                  platform)
            << "PCSystemType " << type;
    }

    // A system record without PCSystemType must be treated like a null one. This machine also sets
    // a chipset on the probe, which has to show up in place of UNKNOWN.
    Machine missing;
    missing.processes.answerOutput("Win32_BaseBoard", kBaseBoard);
    missing.processes.answerOutput("Win32_ComputerSystem",
                                   crlf("{\n    \"Manufacturer\":  \"LENOVO\"\n}\n"));
    missing.probe.chipset = "Intel Q370";
    std::string diagnostics;
    const Json motherboard = capturing(
        missing.diagnostics, [&] { return queryMotherboard(missing.probe); }, diagnostics);
    EXPECT_EQ(motherboard["Platform"], "Desktop");
    EXPECT_EQ(motherboard["Chipset"], "Intel Q370");
}

// A text value is neither converted nor defaulted to Desktop. The error leaves the query as an
// exception, so code that awaits it has to be ready for one, unlike with the failures above that
// end as diagnostics.
TEST(QueryMotherboard, ASystemTypeThatIsNoNumberFailsTheCategory) {
    Machine machine;
    machine.processes.answerOutput("Win32_BaseBoard", kBaseBoard);
    // The inner quotes are part of the token, so the JSON holds the string "2" and not the number
    // 2, which would give Laptop.
    machine.processes.answerOutput("Win32_ComputerSystem", computerSystem(R"("LENOVO")", R"("2")"));
    try {
        test::waitFor(queryMotherboard(machine.probe));
        // Reached just when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // The message has to name the field, so that the failure can be traced to its cause.
        EXPECT_THAT(error.what(), HasSubstr("PCSystemType"));
    }
}

// ---------------------------------------------------------------------------------------------
// Memory and disks

const std::string kTwoModules = crlf(R"([
    {
        "BankLabel":  "BANK 0",
        "Capacity":  17179869184,
        "ConfiguredClockSpeed":  3200,
        "DeviceLocator":  "Controller0-ChannelA-DIMM0",
        "Manufacturer":  "Samsung",
        "MemoryType":  0,
        "PartNumber":  "M471A2K43EB1-CWE    ",
        "SerialNumber":  "3A1B2C4D",
        "SMBIOSMemoryType":  26,
        "Speed":  3200
    },
    {
        "BankLabel":  "BANK 2",
        "Capacity":  17179869184,
        "ConfiguredClockSpeed":  3200,
        "DeviceLocator":  "Controller1-ChannelA-DIMM0",
        "Manufacturer":  "Samsung",
        "MemoryType":  0,
        "PartNumber":  "M471A2K43EB1-CWE    ",
        "SerialNumber":  "3A1B2C4E",
        "SMBIOSMemoryType":  26,
        "Speed":  3200
    }
]
)");

// Printed as a bare object, so the memory query has to wrap it into a list. Capacity is in bytes,
// 8589934592 = 8 × 1024³, which does not fit in 32 bits, and the padding after PartNumber must
// survive.
const std::string kOneModule = crlf(R"({
    "BankLabel":  "",
    "Capacity":  8589934592,
    "ConfiguredClockSpeed":  2400,
    "DeviceLocator":  "ChannelA-DIMM0",
    "Manufacturer":  "Kingston",
    "MemoryType":  0,
    "PartNumber":  "KHX2400C15/8G       ",
    "SerialNumber":  "A1B2C3D4",
    "SMBIOSMemoryType":  26,
    "Speed":  2400
}
)");

// The single-disk counterpart: a bare object again, with a size beyond 32 bits and a null
// manufacturer that must be passed on as null.
const std::string kOneDisk = crlf(R"({
    "Model":  "Samsung SSD 970 EVO Plus 1TB",
    "BusType":  "NVMe",
    "MediaType":  "SSD",
    "Size":  1000204886016,
    "UniqueId":  "eui.0025385B81B0XXXX",
    "HealthStatus":  "Healthy",
    "FriendlyName":  "Samsung SSD 970 EVO Plus 1TB",
    "Manufacturer":  null,
    "SerialNumber":  "0025_385B_81B0_XXXX.",
    "PhysicalSectorSize":  512,
    "LogicalSectorSize":  512
}
)");

// Same layout as RecordCase, but failures are expected to give an empty array instead of an empty
// object. The diagnostics follow the prefix rule of expectDiagnostic.
struct ListCase {
    const char* what;
    ProcessResult answer;
    Json expected;
    std::string diagnostics;
};

// Runs each case's answer to the script containing the needle through the query; the list must
// be the expected one, in its order, and the diagnostic line the expected one.
template <typename Query>
void expectListCases(std::span<const ListCase> cases, const char* needle, Query query) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string diagnostics;
        const Json list = runAnswered(needle, c.answer, query, diagnostics);
        EXPECT_EQ(list, c.expected);
        // Comparing the dumped text as well pins down the order of the keys inside each record.
        EXPECT_EQ(list.dump(), c.expected.dump());
        expectDiagnostic(diagnostics, c.diagnostics);
    }
}

// The memory query is strict about the start of the output: a blank line before otherwise valid
// JSON makes it reject everything. It then echoes the output untrimmed and adds its own line feed,
// which is why the warning row ends in "\r\n\n". Output that starts like JSON but breaks off is
// reported as a query error instead.
TEST(QueryMemory, PassesModulesOnAndSaysWhyItHasNone) {
    const ListCase cases[] = {
        {"two modules", printedRun(kTwoModules), Json::parse(kTwoModules), ""},
        {"one module", printedRun(kOneModule), Json::array({Json::parse(kOneModule)}), ""},
        {"leading blank line", printedRun("\r\n" + kTwoModules), Json::array(),
         "Unexpected output format: \r\n" + kTwoModules + "\n"},
        {"warning text", printedRun("WARNING: x\r\n"), Json::array(),
         "Unexpected output format: WARNING: x\r\n\n"},
        {"failed run", failedRun("Access denied"), Json::array(),
         "Error querying WMI data: Access denied\n"},
        {"broken JSON", printedRun("[\r\n    {\r\n"), Json::array(), "Error querying WMI data: "},
    };
    expectListCases(cases, "Win32_PhysicalMemory", queryMemory);
}

// The disk query is more lenient than the memory query: it accepts a leading blank line and strips
// the output before echoing it, so the same kind of warning ends in a single "\n". Code shared
// between the two would have to keep this difference.
TEST(QueryDisks, PassesDisksOnAndSaysWhyItHasNone) {
    const ListCase cases[] = {
        {"one disk", printedRun(kOneDisk), Json::array({Json::parse(kOneDisk)}), ""},
        {"leading blank line", printedRun("\r\n" + kOneDisk), Json::array({Json::parse(kOneDisk)}),
         ""},
        {"warning text", printedRun("WARNING: slow\r\n"), Json::array(),
         "Unexpected output format: WARNING: slow\n"},
        {"nothing", printedRun(""), Json::array(), "Unexpected output format: \n"},
        {"failed run", failedRun("Access denied"), Json::array(),
         "Error executing PowerShell script: Access denied\n"},
        {"broken JSON", printedRun("{\r\n"), Json::array(), "Error executing PowerShell script: "},
    };
    // The needle is the cmdlet name, as the disk script uses no CIM class that could identify it.
    expectListCases(cases, "Get-PhysicalDisk", queryDisks);
}

// ---------------------------------------------------------------------------------------------
// Registration

TEST(PlatformProbes, AreTheOperationsOfTheirCategories) {
    // Checks the table that maps categories to queries: first that the six slots are filled, then,
    // for two of them, that the slot holds the right query.
    const CategoryOperations operations = windowsCategoryOperations();
    for (auto category :
         {InfoCategory::BIOS, InfoCategory::CPU, InfoCategory::Motherboard, InfoCategory::Memory,
          InfoCategory::Disk, InfoCategory::OperatingSystem}) {
        EXPECT_TRUE(operations.byIndex[categoryIndex(category)]) << categoryKey(category);
    }

    // The CPU operation reads the features of the processor it runs on.
    Machine machine(false);
    machine.processes.answerOutput("Win32_Processor", kLaptopProcessor);
    // A reference into operations, which has to outlive the call below; it does, as a local of the
    // test.
    const auto& cpuOperation = operations.byIndex[categoryIndex(InfoCategory::CPU)];
    std::string diagnostics;
    const Json processors = capturing(
        machine.diagnostics, [&] { return cpuOperation(machine.probe); }, diagnostics);
    ASSERT_EQ(processors.size(), 1u);
    // The expected features are computed from the same CPUID source, not written out, because they
    // depend on the machine the tests run on. They need not match the laptop processor in the
    // canned output.
    EXPECT_EQ(processors[0]["SIMD Features"], detectSimdFeatures(nativeCpuid()));

    Machine board;
    board.processes.answerOutput("Win32_BaseBoard", kBaseBoard);
    const auto& boardOperation = operations.byIndex[categoryIndex(InfoCategory::Motherboard)];
    // Just the board script has an answer here. That is enough, since Product is taken from the
    // board half alone, and the diagnostics are not examined.
    EXPECT_EQ(
        capturing(
            board.diagnostics, [&] { return boardOperation(board.probe); }, diagnostics)["Product"],
        "20KHCTO1WW");
}

} // namespace
} // namespace quelbo
