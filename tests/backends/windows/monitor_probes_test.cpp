/*
 * Checks how monitor data is gathered on Windows by feeding the code canned PowerShell output and
 * comparing the resulting JSON and log lines. Expected records are written as Json, turned by
 * psJson into the cmdlet's own text layout, and registered on a Machine's process runner under a
 * piece of script text that picks which run gets them. A query is then run through capturing,
 * which hands back its result and puts what was logged into a string. Answers, monitor entities
 * and display outputs must be in place before the query runs. The tests go from script text,
 * through the single queries, to the combined queryMonitors.
 */
#include "backends/windows/monitor_probes.h"

#include "backends/windows/windows_probe.h"
#include "model/records.h"
#include "support/capturing.h"
#include "support/probe_machine.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <QCoroTask>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {
namespace {

using test::capturing;
using test::failedRun;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// JSON as Windows PowerShell 5.1's ConvertTo-Json prints it: four-blank indentation, nested
// values indented to the column where they start, two blanks after each colon, CRLF line ends,
// & ' < > escaped, a trailing CRLF.
std::string psValue(const Json& value, std::size_t column) {
    // The column is where the value itself starts, not a nesting depth, so the closing bracket
    // lines up under the opening one even when the value follows a long key.
    const std::string pad(column, ' ');
    if (value.is_array() || value.is_object()) {
        const bool isObject = value.is_object();
        std::string text = isObject ? "{\r\n" : "[\r\n";
        // An empty container still gets two line ends between its brackets, so an empty array at
        // column 0 comes out as "[", CRLF, CRLF, "]". Tests that write this text by hand use the
        // same form.
        if (value.empty()) {
            return text + "\r\n" + pad + (isObject ? "}" : "]");
        }
        bool first = true;
        // For an array, items() gives the index as key. It is ignored there, because the key is
        // written just for objects.
        for (const auto& [key, element] : value.items()) {
            if (!first) {
                text += ",\r\n";
            }
            first = false;
            // The lead's length becomes the column of the nested value. For the key EDID at column
            // 0 it is 4 blanks, 6 characters for the quoted key and 3 for the colon with its two
            // blanks, so a nested value starts at column 13 and its members at 17.
            std::string lead = std::string(column + 4, ' ');
            if (isObject) {
                lead += Json(key).dump() + ":  ";
            }
            text += lead + psValue(element, lead.size());
        }
        return text + "\r\n" + pad + (isObject ? "}" : "]");
    }
    // dump() has already quoted the text and escaped quotes, backslashes and control characters.
    // The loop below can therefore work character by character on a finished scalar, where the
    // four characters it replaces have no meaning for JSON. Keys are written from dump() directly
    // and do not pass through this loop.
    std::string text = value.dump();
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "\\u0026";
            break;
        case '\'':
            escaped += "\\u0027";
            break;
        case '<':
            escaped += "\\u003c";
            break;
        case '>':
            escaped += "\\u003e";
            break;
        default:
            escaped.push_back(c);
        }
    }
    return escaped;
}

// The trailing CRLF is added here and not in psValue, which calls itself for nested values and
// would otherwise repeat it inside the document.
std::string psJson(const Json& value) {
    return psValue(value, 0) + "\r\n";
}

// WmiMonitorID text: the character codes padded with NULs to the field's length.
Json characterCodes(std::string_view text, std::size_t length) {
    // The cast through unsigned char keeps bytes above 127 positive where char is signed. "DEL"
    // with length 16 gives 68, 69, 76 and then thirteen zeros.
    Json codes = Json::array();
    for (const char c : text) {
        codes.push_back(static_cast<int>(static_cast<unsigned char>(c)));
    }
    // This pads but does not cut: a text longer than the length keeps its codes in full.
    while (codes.size() < length) {
        codes.push_back(0);
    }
    return codes;
}

// An EDID from /work/shared/data/edid (hexadecimal bytes, as in the linuxhw/EDID collection)
// in the two forms the program sees: decimal as the registry script joins it, and upper-case
// hexadecimal as the program writes it.
std::vector<int> edidBytes(std::string_view hex) {
    // Tokens are split at whitespace, which also covers the blanks at the joints of the string
    // literals below. Base 16 turns "ff" into 255, and a token that does not start with a
    // hexadecimal digit makes stoi throw, so a mistyped constant ends the test.
    std::vector<int> bytes;
    std::istringstream in{std::string(hex)};
    std::string token;
    while (in >> token) {
        bytes.push_back(std::stoi(token, nullptr, 16));
    }
    return bytes;
}

// The bytes 0 and 255 give "0, 255" in decimal and "00, FF" in hexadecimal. The first form goes in
// as registry output, the second is what the normalised record must hold, so one byte list serves
// as both input and expectation.
std::string joined(const std::vector<int>& bytes, bool hexadecimal) {
    std::string text;
    for (const int byte : bytes) {
        if (!text.empty()) {
            text += ", ";
        }
        if (hexadecimal) {
            const char* digits = "0123456789ABCDEF";
            // Both digits are written even for small bytes, so 12 becomes "0C". The values must
            // lie between 0 and 255, because byte / 16 is used directly as an index into the
            // sixteen digits.
            text += digits[byte / 16];
            text += digits[byte % 16];
        } else {
            text += std::to_string(byte);
        }
    }
    return text;
}

// Starts from the separated hexadecimal form and strips commas and blanks, leaving two digits per
// byte. This is the expected StrEDID.
std::string compactHex(const std::vector<int>& bytes) {
    std::string text = joined(bytes, true);
    std::erase(text, ',');
    std::erase(text, ' ');
    return text;
}

// linuxhw/EDID Digital/AU Optronics/AUO11EC/7869C5165486: a 34 x 19 cm laptop panel without a
// product name.
constexpr std::string_view kLaptopPanelEdid =
    "00 ff ff ff ff ff ff 00 06 af ec 11 00 00 00 00 00 17 01 04 95 22 13 78 02 bb f5 94 55 54 "
    "90 27 23 50 54 00 00 00 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 a2 1c 56 a0 50 00 "
    "20 30 28 20 36 00 58 c1 10 00 00 1a a2 1c 56 1e 52 00 20 30 28 20 36 00 58 c1 10 00 00 1a "
    "00 00 00 fe 00 57 47 48 4b 38 81 42 31 35 36 58 54 54 00 00 00 00 00 00 41 22 96 01 11 00 "
    "00 09 01 0a 20 20 00 aa";

// linuxhw/EDID Digital/Philips/PHLC0C5/6C9691011579: PHL 246V5, 53 x 30 cm.
constexpr std::string_view kPhilipsEdid =
    "00 ff ff ff ff ff ff 00 41 0c c5 c0 2b 05 00 00 19 18 01 03 80 35 1e 78 2a 92 65 a6 55 55 "
    "9f 28 0d 50 54 bd 4b 00 d1 c0 81 80 95 0f 95 00 b3 00 81 c0 01 01 01 01 02 3a 80 18 71 38 "
    "2d 40 58 2c 45 00 13 2b 21 00 00 1e 00 00 00 ff 00 41 55 30 31 34 32 35 30 30 31 33 32 33 "
    "00 00 00 fc 00 50 48 4c 20 32 34 36 56 35 0a 20 20 20 00 00 00 fd 00 38 4c 1e 53 11 00 0a "
    "20 20 20 20 20 20 00 88";

// What the display API answers, canned: a machine's displays and their monitors.
struct CannedDisplays final : DisplayModeSource {
    // Returns a copy of the list as it stands at the call, so a test may fill outputs at any point
    // before it runs queryMonitors.
    std::vector<DisplayOutput> displayOutputs() const override { return outputs; }
    std::vector<DisplayOutput> outputs;
};

// Extends the probe machine with the inputs that the monitor code reads: entities in the probe's
// buckets, script answers on the process runner and displays from the API. An instance keeps its
// answers and its list of calls, so cases that need different answers build a new one.
struct Machine : test::ProbeMachine {
    // The bucket's pointer is dereferenced without a check, so the probe machine must already hold
    // a bucket of this name. The same goes for "Display" below.
    void addMonitor(Json entity) { probe.buckets.find("Monitor")->push_back(std::move(entity)); }
    void addDisplayAdapter(Json entity) {
        probe.buckets.find("Display")->push_back(std::move(entity));
    }
    // Parent queries are told apart by the quoted instance ID; they go first, since the
    // identity script names DEVPKEY_Device_Parent too.
    void answerParent(const std::string& deviceId, const std::string& parentId) {
        // The quotes are part of the needle. They end the ID, so the answer for one ending in
        // UID256 is not picked for a script that asks about UID2561.
        processes.answerOutput("'" + deviceId + "'", parentId + "\r\n");
    }
    // The shape of each argument matters, as it is printed as given: a Json object becomes a bare
    // object, as Windows PowerShell prints a single piped instance, and an array stays an array
    // even with one element. Tests use this to exercise both shapes.
    void answerWmi(const Json& identities, const Json& connections, const Json& modes) {
        processes.answerOutput("WmiMonitorID", psJson(identities));
        processes.answerOutput("WmiMonitorConnectionParams", psJson(connections));
        processes.answerOutput("WmiMonitorListedSupportedSourceModes", psJson(modes));
    }
    // The needle is a part of the registry path that the EDID script reads. An empty array passed
    // here prints as an empty list, which differs from a run that prints nothing.
    void answerEdid(const Json& output) { processes.answerOutput("Enum\\DISPLAY", psJson(output)); }

    // The queries that run on the runner alone, writing to this machine's log.
    auto queryEdidRecords() { return quelbo::queryEdidRecords(runner, diagnostics); }
    // The namespace must be spelled out in these wrappers. Inside the struct the member's name
    // hides the free function, and an unqualified call would find the member itself.
    auto queryMonitorIdentity() { return quelbo::queryMonitorIdentity(runner, diagnostics); }
    auto queryMonitorConnections() { return quelbo::queryMonitorConnections(runner, diagnostics); }
    auto queryMonitorSourceModes() { return quelbo::queryMonitorSourceModes(runner, diagnostics); }
    // Unlike the wrappers above, this one passes the whole probe, because the combined query also
    // needs the monitor and display adapter entities in its buckets.
    auto queryMonitors() { return quelbo::queryMonitors(probe, displays); }

    // None unless a test gives some, as on a machine without the display API.
    CannedDisplays displays;
};

// Also used for graphics adapters, whose entries then still say "Monitor" as their class. What
// makes such an entry an adapter in these tests is the bucket it is put in; the name and the
// device ID are the parts the results depend on.
Json monitorEntity(std::string name, std::string deviceId, std::string hardwareId) {
    return {{"Name", name},
            {"PNPClass", "Monitor"},
            {"PNPDeviceID", deviceId},
            {"ClassGuid", "{4d36e96e-e325-11ce-bfc1-08002be10318}"},
            {"Description", name},
            {"HardwareID", hardwareId},
            {"Service", "monitor"},
            {"ConfigManagerErrorCode", 0}};
}

// The preferred index is fixed at 0 whatever modes are passed. DescribesOneMonitor relies on this:
// its first mode is 1920x1080, yet the expected resolution is 3840x2160, so the index must not
// decide the result.
Json modeList(std::string instanceName, std::vector<std::pair<int, int>> modes) {
    Json list = Json::array();
    for (const auto& [horizontal, vertical] : modes) {
        list.push_back(
            {{"HorizontalActivePixels", horizontal}, {"VerticalActivePixels", vertical}});
    }
    return {{"Active", true},
            {"InstanceName", instanceName},
            {"MonitorSourceModes", list},
            {"NumOfMonitorSourceModes", list.size()},
            {"PreferredMonitorSourceModeIndex", 0}};
}

// ---------------------------------------------------------------------------------------------
// Scripts

TEST(MonitorScripts, PrintOneArrayOverAllMonitors) {
    // One document per run, whatever the number of monitors, and a single monitor still an
    // array; each monitor paired with its own size record and the controller that drives it.
    for (const std::string& script : {monitorIdentityScript(), monitorSourceModesScript()}) {
        // The array subexpression collects the loop's output into an array even when there is one
        // monitor or none.
        EXPECT_THAT(script, HasSubstr("= @("));
        // With -InputObject the array reaches the cmdlet whole; piped in, it would be unrolled and
        // a single monitor would print as a bare object. The depth is given because the cmdlet's
        // default of 2 is too tight for lists of modes nested inside the records. The loop covers
        // both scripts, hence the two accepted endings.
        EXPECT_TRUE(script.ends_with("ConvertTo-Json -InputObject $monitorInfo -Depth 4") ||
                    script.ends_with("ConvertTo-Json -InputObject $monitorModes -Depth 4"))
            << script;
    }
    // The three fragments checked next are the joins within the identity script: size record to
    // monitor by instance name, then monitor to parent device, then parent to controller. Without
    // them the values of several monitors could be mixed.
    const std::string identity = monitorIdentityScript();
    EXPECT_THAT(identity, HasSubstr("$_.InstanceName -eq $monitorId.InstanceName"));
    EXPECT_THAT(identity, HasSubstr("'DEVPKEY_Device_Parent'"));
    EXPECT_THAT(identity, HasSubstr("$_.PNPDeviceID -eq $parentId"));
    // Compared as a whole, since this script is one plain pipeline. Piping means that a single
    // connection prints as a bare object, which the reading side has to accept beside an array.
    EXPECT_EQ(monitorConnectionsScript(),
              "Get-CimInstance -Namespace root\\wmi -Class WmiMonitorConnectionParams | "
              "ConvertTo-Json");
    EXPECT_THAT(edidRecordsScript(),
                StartsWith("$displayKeys = Get-ChildItem -Path "
                           "'HKLM:\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY' -Recurse"));
    // This one is piped too, so a machine with one display yields a bare object here as well.
    EXPECT_TRUE(edidRecordsScript().ends_with("$displayInfo | ConvertTo-Json -Depth 2"));
}

// ---------------------------------------------------------------------------------------------
// connectorTypeName and normaliseEdidRecords

TEST(ConnectorTypeName, NamesTheKnownConnectors) {
    // 2147483648 is 0x80000000 read as an unsigned 32-bit number and -2147483648 is the same bits
    // read as signed; both must give the same name. The neighbour 2147483647 must not. The value
    // -1 is what a connection record without a technology gets, so it has to end in the fallback
    // name.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "VGA"},
        {4, "DVI"},
        {5, "HDMI"},
        {6, "LVDS"},
        {10, "DP"},
        {11, "eDP"},
        {2147483648LL, "内建"},
        {-2147483648LL, "内建"},
        {7, "Unkown"},
        {-1, "Unkown"},
        {2147483647, "Unkown"},
    };
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(connectorTypeName(number), name) << number;
    }
}

TEST(NormaliseEdidRecords, WritesHexadecimalAndKeepsTheFirstOfEachEdid) {
    // The first two records hold the same eight bytes with different spacing and different
    // friendly names. They count as one EDID because the comparison is on the bytes and not on the
    // text, and the first one wins, so "old entry" must disappear. The third shows that a
    // different EDID survives.
    const std::vector<Json> raw = {
        {{"HardwareID", "MONITOR\\AUO11EC"},
         {"FriendlyName", nullptr},
         {"EDID", "0, 255, 255, 255, 255, 255, 255, 0"}},
        {{"HardwareID", "MONITOR\\AUO11EC"},
         {"FriendlyName", "old entry"},
         {"EDID", "0,255, 255,255,  255, 255, 255, 0"}},
        {{"HardwareID", "MONITOR\\PHLC0C5"}, {"FriendlyName", nullptr}, {"EDID", "65, 12, 197"}},
    };
    const std::vector<Json> normalised = normaliseEdidRecords(raw);
    ASSERT_EQ(normalised.size(), 2u);
    // Comparing the whole object also proves that the null friendly name is kept as null and that
    // no further key is added.
    EXPECT_EQ(normalised[0], (Json{{"HardwareID", "MONITOR\\AUO11EC"},
                                   {"FriendlyName", nullptr},
                                   {"EDID", "00, FF, FF, FF, FF, FF, FF, 00"},
                                   {"StrEDID", "00FFFFFFFFFFFF00"}}));
    // 65, 12 and 197 are 41, 0C and C5 in hexadecimal; the middle one shows the leading zero.
    EXPECT_EQ(normalised[1]["EDID"], "41, 0C, C5");
    EXPECT_EQ(normalised[1]["StrEDID"], "410CC5");

    // Three ways to be wrong: an EDID that is a list instead of text, a hexadecimal token where
    // decimal is required, and no EDID key.
    for (const Json& wrong : {Json{{"HardwareID", "MONITOR\\X"}, {"EDID", Json::array({0, 255})}},
                              Json{{"HardwareID", "MONITOR\\X"}, {"EDID", "0, 0x1F"}},
                              Json{{"HardwareID", "MONITOR\\X"}}}) {
        // The exception type matters. The JSON library's own exceptions do not derive from
        // std::runtime_error, so a type or lookup error that merely escaped from it would fail
        // this check.
        EXPECT_THROW(normaliseEdidRecords({wrong}), std::runtime_error) << wrong.dump();
    }
}

// ---------------------------------------------------------------------------------------------
// The single queries

TEST(QueryEdidRecords, ReadsOneDisplayOrManyAndDegradesOnFailure) {
    // The same bytes give the decimal registry text that goes in and the two hexadecimal forms
    // expected out.
    const std::vector<int> panel = edidBytes(kLaptopPanelEdid);
    const Json display = {{"EDID", joined(panel, false)},
                          {"HardwareID", "MONITOR\\AUO11EC"},
                          {"FriendlyName", nullptr}};
    for (const char* warning : {"", "WARNING: the key is being written\r\n"}) {
        // One display: ConvertTo-Json prints a bare object; a warning before it costs nothing.
        Machine machine;
        machine.processes.answerOutput("Enum\\DISPLAY", warning + psJson(display));
        std::string diagnostics;
        const std::vector<Json> edids = capturing(
            machine.diagnostics, [&] { return machine.queryEdidRecords(); }, diagnostics);
        ASSERT_EQ(edids.size(), 1u);
        EXPECT_EQ(edids[0]["EDID"], joined(panel, true));
        EXPECT_EQ(edids[0]["StrEDID"], compactHex(panel));
        // An EDID block is 128 bytes, and two digits for each make 256 characters. This guards
        // against a lost or doubled byte that the comparison above, built from the same constant,
        // could not show.
        EXPECT_EQ(edids[0]["StrEDID"].get<std::string>().size(), 256u);
        EXPECT_THAT(diagnostics, IsEmpty());
    }
    // The line is compared as a prefix. For the failed run it is the full line with its line end;
    // for unreadable output it stops before the parser's message, whose wording belongs to the
    // JSON library.
    struct Failure {
        ProcessResult result;
        std::string line;
    };
    ProcessResult notJson;
    notJson.standardOutput = "WARNING: something\r\n";
    ProcessResult nothing; // no display at all: an empty pipeline prints nothing
    const Failure failures[] = {
        {failedRun("Access denied"),
         "Error retrieving EDID: Failed to retrieve EDID on Windows: Access denied\n"},
        {notJson, "Error retrieving EDID: "},
        {nothing, "Error retrieving EDID: "},
    };
    for (const Failure& failure : failures) {
        Machine machine;
        machine.processes.answer("Enum\\DISPLAY", failure.result);
        std::string diagnostics;
        // A failure gives an empty list and one kind of log line, not an exception, so a caller
        // can carry on without EDIDs.
        EXPECT_THAT(
            capturing(
                machine.diagnostics, [&] { return machine.queryEdidRecords(); }, diagnostics),
            IsEmpty());
        EXPECT_THAT(diagnostics, StartsWith(failure.line));
    }
}

TEST(QueryMonitorWmi, TakesDefaultsAndRejectsWrongTypes) {
    {
        // Records with missing or null fields are accepted here, and the three outputs have three
        // shapes: an array, a bare object, and an array whose inner list is a bare object.
        Machine machine;
        machine.answerWmi(
            Json::array({{{"InstanceName", "DISPLAY\\X\\1_0"},
                          {"UserFriendlyName", nullptr},
                          {"MaxHorizontalImageSize", 53}}}),
            // One instance: a bare object.
            Json{{"InstanceName", "DISPLAY\\X\\1_0"}},
            // A monitor with one mode prints it as a bare object.
            Json::array({{{"InstanceName", "DISPLAY\\X\\1_0"},
                          {"MonitorSourceModes",
                           {{"HorizontalActivePixels", 1920}, {"VerticalActivePixels", 1080}}},
                          {"PreferredMonitorSourceModeIndex", 0}}}));
        std::string diagnostics;
        const auto identities = capturing(
            machine.diagnostics, [&] { return machine.queryMonitorIdentity(); }, diagnostics);
        ASSERT_EQ(identities.size(), 1u);
        // A null name becomes the number 0, not an empty text. Absent text and number fields get
        // "" and 0, as the next checks show.
        EXPECT_EQ(identities[0].userFriendlyName, 0);
        EXPECT_EQ(identities[0].manufacturerName, "");
        EXPECT_EQ(identities[0].maxHorizontalImageSize, 53);
        EXPECT_EQ(identities[0].currentRefreshRate, 0);
        const auto connections = capturing(
            machine.diagnostics, [&] { return machine.queryMonitorConnections(); }, diagnostics);
        ASSERT_EQ(connections.size(), 1u);
        // The default is -1 and not 0, because 0 is a real connector: with it, a monitor whose
        // record lacks the value would be reported as VGA.
        EXPECT_EQ(connections[0].videoOutputTechnology, -1);
        const auto modes = capturing(
            machine.diagnostics, [&] { return machine.queryMonitorSourceModes(); }, diagnostics);
        ASSERT_EQ(modes.size(), 1u);
        // The bare mode object must have been wrapped into a list of one, so that code working on
        // modes sees a list in both cases.
        ASSERT_EQ(modes[0].monitorSourceModes.size(), 1u);
        EXPECT_EQ(modes[0].monitorSourceModes[0].verticalActivePixels, 1080);
        EXPECT_THAT(diagnostics, IsEmpty());
    }
    {
        // What the one-hashtable identity script printed for two monitors: lists where numbers
        // belong. And a mode list without its preferred index.
        Machine machine;
        // Each of the three outputs breaks a different rule: lists in place of single values, a
        // text where the connector number belongs, and a required index left out. An empty mode
        // list is not the fault in the last one.
        machine.answerWmi(
            Json{{"InstanceName", Json::array({"DISPLAY\\A\\1_0", "DISPLAY\\B\\2_0"})},
                 {"CurrentRefreshRate", Json::array({60, 144})}},
            Json{{"InstanceName", "DISPLAY\\X\\1_0"}, {"VideoOutputTechnology", "HDMI"}},
            Json::array(
                {{{"InstanceName", "DISPLAY\\X\\1_0"}, {"MonitorSourceModes", Json::array()}}}));
        std::string diagnostics;
        EXPECT_THAT(
            capturing(
                machine.diagnostics, [&] { return machine.queryMonitorIdentity(); }, diagnostics),
            IsEmpty());
        // One bad field rejects the whole output: the result is empty, not a list with the bad
        // record filled with defaults.
        EXPECT_THAT(diagnostics, StartsWith("Error querying WMI data: "));
        EXPECT_THAT(capturing(
                        machine.diagnostics, [&] { return machine.queryMonitorConnections(); },
                        diagnostics),
                    IsEmpty());
        EXPECT_THAT(diagnostics, StartsWith("Error querying WMI data: "));
        EXPECT_THAT(capturing(
                        machine.diagnostics, [&] { return machine.queryMonitorSourceModes(); },
                        diagnostics),
                    IsEmpty());
        EXPECT_THAT(diagnostics, StartsWith("Error querying WMI data: "));
    }
    {
        // The output is read as printed: a warning or a blank line before the JSON is no
        // record list. A failing run is silent.
        Machine machine;
        // Apart from the leading line end this is a well-formed empty array. It is turned down for
        // how the text begins, before its content counts, which is why the message differs from
        // the "Error querying WMI data" of the block above.
        machine.processes.answerOutput("WmiMonitorID", "\r\n[\r\n\r\n]\r\n");
        machine.processes.answer("WmiMonitorConnectionParams", failedRun("Invalid class"));
        std::string diagnostics;
        EXPECT_THAT(
            capturing(
                machine.diagnostics, [&] { return machine.queryMonitorIdentity(); }, diagnostics),
            IsEmpty());
        EXPECT_THAT(diagnostics, StartsWith("Unexpected output format: "));
        EXPECT_THAT(capturing(
                        machine.diagnostics, [&] { return machine.queryMonitorConnections(); },
                        diagnostics),
                    IsEmpty());
        // The string still held the identity query's message before this call, so finding it empty
        // shows both that capturing replaces its content and that the failed run logged nothing.
        EXPECT_THAT(diagnostics, IsEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// queryMonitors

constexpr const char* kDellId = "DISPLAY\\DELD0F0\\5&2D6C0D4F&0&UID4352";
// The instance name differs from the device ID in two ways: the part 2D6C0D4F is in lower case
// here, and "_0" is appended. Matching records to monitors must therefore ignore case and allow
// for the suffix; an exact comparison would pair nothing.
constexpr const char* kDellInstance = "DISPLAY\\DELD0F0\\5&2d6c0d4f&0&UID4352_0";

// A full pass over one monitor in which the sources disagree on purpose, so the expected object
// shows which source wins for each field.
TEST(QueryMonitors, DescribesOneMonitor) {
    Machine machine;
    machine.addMonitor(monitorEntity("Dell P2419H(DisplayPort)", kDellId, "MONITOR\\DELD0F0"));
    const std::string gpuId = "PCI\\VEN_10DE&DEV_1F08&SUBSYS_13AD1043&REV_A1\\4&1B1D3F2E&0&0008";
    machine.addDisplayAdapter(monitorEntity("NVIDIA GeForce RTX 2060", gpuId, "PCI\\VEN_10DE"));
    // The adapter is found in two steps: the monitor's ID leads to the parent ID through this
    // answer, and the parent ID leads to the entry in the Display bucket whose name is reported.
    machine.answerParent(kDellId, gpuId);
    machine.answerWmi(
        Json::array({{{"Active", true},
                      {"InstanceName", kDellInstance},
                      {"ManufacturerName", characterCodes("DEL", 16)},
                      {"UserFriendlyName", characterCodes("DELL P2419H", 13)},
                      {"UserFriendlyNameLength", 13},
                      {"MaxHorizontalImageSize", 53},
                      {"MaxVerticalImageSize", 30},
                      {"CurrentHorizontalResolution", 1920},
                      {"CurrentVerticalResolution", 1080},
                      {"CurrentRefreshRate", 59}}}),
        Json{{"Active", true}, {"InstanceName", kDellInstance}, {"VideoOutputTechnology", 10}},
        Json::array({modeList(kDellInstance, {{1920, 1080}, {1280, 720}, {3840, 2160}})}));
    // Stale entries of monitors no longer attached stay in the registry.
    machine.answerEdid(Json::array({{{"EDID", "0, 255, 255, 255, 255, 255, 255, 0, 16, 172"},
                                     {"HardwareID", "MONITOR\\DELD0F0"},
                                     {"FriendlyName", nullptr}},
                                    {{"EDID", "0, 255, 255, 255, 255, 255, 255, 0, 16, 172"},
                                     {"HardwareID", "MONITOR\\DELD0F0"},
                                     {"FriendlyName", nullptr}},
                                    {{"EDID", "0, 255, 255, 255, 255, 255, 255, 0, 34, 240"},
                                     {"HardwareID", "MONITOR\\HWP3270"},
                                     {"FriendlyName", nullptr}}}));

    std::string diagnostics;
    const Json monitors = capturing(
        machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics);
    EXPECT_THAT(diagnostics, IsEmpty());
    // The key is the name from the identity record, with its two padding zeros dropped, and not
    // the PnP name "Dell P2419H(DisplayPort)". The resolution comes from the listed modes, not the
    // current 1920x1080. The size is the diagonal in inches: the root of 53² + 30² is about 60.9
    // cm, and 60.9 / 2.54 gives 24.0. The HWP3270 entry belongs to no attached monitor and must
    // not appear.
    const Json expected = {{"DELL P2419H",
                            {{"Connector Type", "DP"},
                             {"Resolution", "3840x2160"},
                             {"CurrentRefreshRate", "59"},
                             {"HardwareID", "MONITOR\\DELD0F0"},
                             {"Size", "24.0"},
                             {"Connected GPU", "NVIDIA GeForce RTX 2060"},
                             {"EDID",
                              {{"EDID", "00, FF, FF, FF, FF, FF, FF, 00, 10, AC"},
                               {"HardwareID", "MONITOR\\DELD0F0"},
                               {"FriendlyName", nullptr},
                               {"StrEDID", "00FFFFFFFFFFFF0010AC"}}}}}};
    EXPECT_EQ(monitors, expected) << monitors.dump(2);
    // One run for the parent, three for the WMI classes and one for the EDIDs.
    EXPECT_EQ(machine.processes.calls.size(), 5u);
    // The entry reads as the monitor record.
    const MonitorInfo info = MonitorInfo::fromJson(monitors["DELL P2419H"]);
    // Must stop the test when the EDID is missing, since the next line reads through the optional.
    ASSERT_TRUE(info.edid.has_value());
    EXPECT_EQ(info.edid->strEdid, "00FFFFFFFFFFFF0010AC");
}

TEST(QueryMonitors, ResolutionSizeAndConnectorCases) {
    // One monitor's inputs and the three values expected from them. The size is optional because
    // an entry without usable measurements has no Size key at all.
    struct Case {
        std::vector<std::pair<int, int>> modes; // empty: no source-mode record for the monitor
        int currentWidth, currentHeight;
        int width, height; // image size in cm
        Json connector;    // VideoOutputTechnology, null when the record lacks it
        std::string resolution;
        std::optional<std::string> size;
        std::string connectorName;
    };
    // Width and height are maximised separately: 1920x1200 and 2560x1080 give 2560x1200, which
    // neither mode has. With no modes, or with modes of zero, the current resolution is used.
    // Sizes are diagonals over 2.54: 60 by 34 cm is about 68.96 cm, so 27.2, and 1 by 0 is 0.4, so
    // one non-zero side is enough. Both sides zero means no size.
    const Case cases[] = {
        {{{1920, 1200}, {2560, 1080}}, 1920, 1080, 60, 34, 5, "2560x1200", "27.2", "HDMI"},
        {{}, 1920, 1080, 0, 0, 2147483648LL, "1920x1080", std::nullopt, "内建"},
        {{}, 0, 0, 53, 30, 7, "0x0", "24.0", "Unkown"},
        {{{0, 0}}, 2560, 1440, 1, 0, nullptr, "2560x1440", "0.4", "Unkown"},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.addMonitor(monitorEntity("Generic PnP Monitor", kDellId, "MONITOR\\DELD0F0"));
        Json connection = {{"Active", true}, {"InstanceName", kDellInstance}};
        // A null in the table stands for a key that is left out, not for a key holding null.
        if (!c.connector.is_null()) {
            connection["VideoOutputTechnology"] = c.connector;
        }
        Json modes = Json::array();
        // Without modes the array stays empty, so the query succeeds and finds no record, which is
        // different from a failed run.
        if (!c.modes.empty()) {
            modes.push_back(modeList(kDellInstance, c.modes));
        }
        machine.answerWmi(Json::array({{{"InstanceName", kDellInstance},
                                        {"UserFriendlyName", nullptr},
                                        {"MaxHorizontalImageSize", c.width},
                                        {"MaxVerticalImageSize", c.height},
                                        {"CurrentHorizontalResolution", c.currentWidth},
                                        {"CurrentVerticalResolution", c.currentHeight},
                                        {"CurrentRefreshRate", 60}}}),
                          connection, modes);
        // A failed EDID run must not cost the monitor its entry; it just leaves the EDID key out.
        machine.processes.answer("Enum\\DISPLAY", failedRun(""));
        std::string diagnostics;
        const Json monitors = capturing(
            machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics);
        SCOPED_TRACE(c.resolution);
        // This has to be an ASSERT: operator[] on a const Json object requires the key to exist.
        ASSERT_TRUE(monitors.contains("Generic PnP Monitor")) << monitors.dump(2);
        const Json& monitor = monitors["Generic PnP Monitor"];
        EXPECT_EQ(monitor["Resolution"], c.resolution);
        EXPECT_EQ(monitor["Connector Type"], c.connectorName);
        if (c.size) {
            // The default "" makes a missing size a plain mismatch in the report instead of an
            // exception.
            EXPECT_EQ(monitor.value("Size", ""), *c.size);
        } else {
            EXPECT_FALSE(monitor.contains("Size"));
        }
        // No parent, no EDID: neither key.
        EXPECT_FALSE(monitor.contains("Connected GPU"));
        EXPECT_FALSE(monitor.contains("EDID"));
    }
}

// A laptop with its panel and an external screen: two identity records, two connectors, two
// resolutions and two EDIDs, each paired with its own monitor.
TEST(QueryMonitors, PairsEachOfTwoMonitorsWithItsOwnRecords) {
    const std::string panelId = "DISPLAY\\AUO11EC\\4&2A7B9C1&0&UID8388688";
    const std::string panelInstance = "DISPLAY\\AUO11EC\\4&2a7b9c1&0&UID8388688_0";
    const std::string philipsId = "DISPLAY\\PHLC0C5\\4&2A7B9C1&0&UID41222";
    const std::string philipsInstance = "DISPLAY\\PHLC0C5\\4&2a7b9c1&0&UID41222_0";
    const std::string gpuId = "PCI\\VEN_8086&DEV_5917&SUBSYS_07A81028&REV_07\\3&11583659&0&10";

    Machine machine;
    // Both entities carry the same generic PnP name, so the result can hold two readable keys just
    // because the external screen has a name in its identity record.
    machine.addMonitor(monitorEntity("通用即插即用监视器", panelId, "MONITOR\\AUO11EC"));
    machine.addMonitor(monitorEntity("通用即插即用监视器", philipsId, "MONITOR\\PHLC0C5"));
    machine.addDisplayAdapter(monitorEntity("Intel(R) UHD Graphics 620", gpuId, "PCI\\VEN_8086"));
    // Two monitors share one adapter here, so both lookups must lead to the same entry in the
    // Display bucket.
    machine.answerParent(panelId, gpuId);
    machine.answerParent(philipsId, gpuId);
    // The records come in another order than the PnP entities.
    machine.answerWmi(
        Json::array({{{"Active", true},
                      {"InstanceName", philipsInstance},
                      {"ManufacturerName", characterCodes("PHL", 16)},
                      {"UserFriendlyName", characterCodes("PHL 246V5", 13)},
                      {"MaxHorizontalImageSize", 53},
                      {"MaxVerticalImageSize", 30},
                      {"CurrentHorizontalResolution", 1920},
                      {"CurrentVerticalResolution", 1080},
                      {"CurrentRefreshRate", 60}},
                     {{"Active", true},
                      {"InstanceName", panelInstance},
                      {"ManufacturerName", characterCodes("AUO", 16)},
                      {"UserFriendlyName", nullptr},
                      {"MaxHorizontalImageSize", 34},
                      {"MaxVerticalImageSize", 19},
                      {"CurrentHorizontalResolution", 1366},
                      {"CurrentVerticalResolution", 768},
                      {"CurrentRefreshRate", 48}}}),
        Json::array(
            {{{"Active", true}, {"InstanceName", philipsInstance}, {"VideoOutputTechnology", 5}},
             {{"Active", true},
              {"InstanceName", panelInstance},
              {"VideoOutputTechnology", 2147483648LL}}}),
        Json::array({modeList(philipsInstance, {{1920, 1080}, {1680, 1050}, {1280, 1024}}),
                     modeList(panelInstance, {{1366, 768}, {1280, 720}})}));
    const std::vector<int> panelEdid = edidBytes(kLaptopPanelEdid);
    const std::vector<int> philipsEdid = edidBytes(kPhilipsEdid);
    // The EDIDs are in the opposite order to the entities as well, so pairing by position instead
    // of by hardware ID would swap them.
    machine.answerEdid(Json::array({{{"EDID", joined(philipsEdid, false)},
                                     {"HardwareID", "MONITOR\\PHLC0C5"},
                                     {"FriendlyName", nullptr}},
                                    {{"EDID", joined(panelEdid, false)},
                                     {"HardwareID", "MONITOR\\AUO11EC"},
                                     {"FriendlyName", nullptr}}}));

    std::string diagnostics;
    const Json monitors = capturing(
        machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics);
    EXPECT_THAT(diagnostics, IsEmpty());
    ASSERT_EQ(monitors.size(), 2u) << monitors.dump(2);
    // The panel has no name of its own and keeps the PnP name.
    const Json& panel = monitors.at("通用即插即用监视器");
    // The const at() throws on a missing key, so a wrongly named monitor ends the test here.
    const Json& philips = monitors.at("PHL 246V5");
    EXPECT_EQ(panel["Connector Type"], "内建");
    EXPECT_EQ(panel["Resolution"], "1366x768");
    EXPECT_EQ(panel["CurrentRefreshRate"], "48");
    // 34 by 19 cm has a diagonal of about 38.9 cm, which is 15.3 inches. The screen's 53 by 30
    // would give 24.0, so a swapped identity record shows at once.
    EXPECT_EQ(panel["Size"], "15.3");
    EXPECT_EQ(panel["Connected GPU"], "Intel(R) UHD Graphics 620");
    EXPECT_EQ(panel["EDID"]["StrEDID"], compactHex(panelEdid));
    EXPECT_EQ(philips["Connector Type"], "HDMI");
    // Here the largest width and the largest height come from the same mode; the other two are
    // smaller in both.
    EXPECT_EQ(philips["Resolution"], "1920x1080");
    EXPECT_EQ(philips["CurrentRefreshRate"], "60");
    EXPECT_EQ(philips["Size"], "24.0");
    EXPECT_EQ(philips["Connected GPU"], "Intel(R) UHD Graphics 620");
    EXPECT_EQ(philips["EDID"]["EDID"], joined(philipsEdid, true));
    EXPECT_EQ(philips["EDID"]["HardwareID"], "MONITOR\\PHLC0C5");
}

// Two monitors of one model: unique keys, and each still its own records although one
// instance ID is the start of the other's.
TEST(QueryMonitors, KeepsTwoMonitorsOfOneModelApart) {
    // The second ID is the first with a "1" added, so a test for a common beginning would accept
    // the second monitor's record for the first.
    const std::string leftId = "DISPLAY\\DELD0F0\\5&2D6C0D4F&0&UID256";
    const std::string rightId = "DISPLAY\\DELD0F0\\5&2D6C0D4F&0&UID2561";
    Machine machine;
    machine.addMonitor(monitorEntity("Dell P2419H", leftId, "MONITOR\\DELD0F0"));
    machine.addMonitor(monitorEntity("Dell P2419H", rightId, "MONITOR\\DELD0F0"));
    // The width is the value that tells the two records apart; name, height and rate are equal.
    auto identity = [](const std::string& instance, int width) {
        return Json{{"InstanceName", instance},
                    {"UserFriendlyName", characterCodes("DELL P2419H", 13)},
                    {"CurrentHorizontalResolution", width},
                    {"CurrentVerticalResolution", 1080},
                    {"CurrentRefreshRate", 60}};
    };
    // The right monitor's records are listed first, so a lookup that accepted a mere prefix would
    // hand them to the left monitor. The empty mode list makes the resolution come from the
    // current values, where the widths differ.
    machine.answerWmi(
        Json::array({identity(rightId + "_0", 1920), identity(leftId + "_0", 1080)}),
        Json::array({{{"InstanceName", rightId + "_0"}, {"VideoOutputTechnology", 10}},
                     {{"InstanceName", leftId + "_0"}, {"VideoOutputTechnology", 5}}}),
        Json::array());
    machine.answerEdid(Json::array());

    std::string diagnostics;
    const Json monitors = capturing(
        machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics);
    ASSERT_EQ(monitors.size(), 2u) << monitors.dump(2);
    // The first monitor in entity order keeps the plain name and the second gets a suffix, so
    // neither entry overwrites the other. The left one has width 1080 and HDMI, the right one 1920
    // and DP, which shows that the suffix did not disturb the pairing.
    EXPECT_EQ(monitors.at("DELL P2419H")["Resolution"], "1080x1080");
    EXPECT_EQ(monitors.at("DELL P2419H")["Connector Type"], "HDMI");
    EXPECT_EQ(monitors.at("DELL P2419H\\_1")["Resolution"], "1920x1080");
    EXPECT_EQ(monitors.at("DELL P2419H\\_1")["Connector Type"], "DP");
}

TEST(QueryMonitors, MonitorWithoutItsOwnIdentityAmongSeveral) {
    // A lone record is the lone monitor's whatever its name; among several, a monitor without
    // its own record gets no other monitor's mode or size.
    Machine machine;
    machine.addMonitor(
        monitorEntity("Generic PnP Monitor", "DISPLAY\\ACR0000\\1&1&0&UID1", "MONITOR\\ACR0000"));
    // Neither instance name belongs to the monitor added above. The two records also differ in
    // resolution and rate, so a value taken from either could be recognised.
    machine.answerWmi(Json::array({{{"InstanceName", "DISPLAY\\BOE0000\\1&1&0&UID7_0"},
                                    {"MaxHorizontalImageSize", 53},
                                    {"MaxVerticalImageSize", 30},
                                    {"CurrentHorizontalResolution", 1920},
                                    {"CurrentVerticalResolution", 1080},
                                    {"CurrentRefreshRate", 60}},
                                   {{"InstanceName", "DISPLAY\\BOE0000\\1&1&0&UID8_0"},
                                    {"CurrentHorizontalResolution", 2560},
                                    {"CurrentVerticalResolution", 1440},
                                    {"CurrentRefreshRate", 144}}}),
                      Json::array(), Json::array());
    machine.answerEdid(Json::array());
    std::string diagnostics;
    const Json monitors = capturing(
        machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics);
    // The zeros and the fallback connector are the defaults for a monitor with no matching record.
    // There is no Size key although the first record has measurements, and no GPU or EDID key,
    // since neither was found.
    EXPECT_EQ(monitors, (Json{{"Generic PnP Monitor",
                               {{"Connector Type", "Unkown"},
                                {"Resolution", "0x0"},
                                {"CurrentRefreshRate", "0"},
                                {"HardwareID", "MONITOR\\ACR0000"}}}}))
        << monitors.dump(2);
}

// Both cases must empty the whole result. This is stricter than a failed EDID run, which costs
// just the EDID key: here the run succeeded but its content cannot be used.
TEST(QueryMonitors, FailsWholeWithoutIdentityOrOnABrokenEdid) {
    struct Case {
        std::string identityOutput;
        Json edidOutput;
        std::string error;
    };
    const Case cases[] = {
        // No WmiMonitorID instance at all.
        {"[\r\n\r\n]\r\n", Json::array(), "no monitor identity record"},
        // An EDID that is no list of decimal bytes.
        {psJson(Json::array({{{"InstanceName", std::string(kDellInstance)}}})),
         Json{{"EDID", "0, 255, x"}, {"HardwareID", "MONITOR\\DELD0F0"}},
         "EDID byte is not a decimal number: x"},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.addMonitor(monitorEntity("Generic PnP Monitor", kDellId, "MONITOR\\DELD0F0"));
        // The identity text is given raw because the first case tests the literal empty list. It
        // starts with the bracket, so it is accepted as a list of no records and fails later than
        // output with a blank line in front.
        machine.processes.answerOutput("WmiMonitorID", c.identityOutput);
        machine.answerEdid(c.edidOutput);
        std::string diagnostics;
        EXPECT_EQ(capturing(
                      machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics),
                  Json::object());
        // A substring is looked for, not the start of the log, because the connection and mode
        // queries have no answer scripted here.
        EXPECT_THAT(diagnostics, HasSubstr("Error in monitors method: " + c.error + "\n"));
    }

    // Without monitors nothing is asked of the identity.
    Machine empty;
    // An empty result looks the same with and without an error, so the log line is what separates
    // a machine without monitors from a failure.
    std::string diagnostics;
    EXPECT_EQ(capturing(
                  empty.diagnostics, [&] { return empty.queryMonitors(); }, diagnostics),
              Json::object());
    EXPECT_THAT(diagnostics, Not(HasSubstr("Error in monitors method")));
}

// Two monitors on one graphics card, each on a display of its own, and one on another card. WMI
// gives each monitor its card's one current mode (the 280 Hz monitor's rate for the 60 Hz Dell
// too); the display API gives each display's own. A monitor the API lists as switched off keeps
// WMI's mode.
TEST(QueryMonitors, TakesEachMonitorsCurrentModeFromItsOwnDisplay) {
    // The part before "&0&UID" is shared by the first two IDs and by the last two. What tells the
    // neighbours apart is the model code and the UID at the end.
    const std::string dellId = "DISPLAY\\DEL4265\\5&1A2B3C4D&0&UID4352";
    const std::string aocId = "DISPLAY\\AOC2790\\5&1A2B3C4D&0&UID4353";
    const std::string lgId = "DISPLAY\\GSM5B7F\\4&9F8E7D6C&0&UID8192";
    const std::string offId = "DISPLAY\\HWP3270\\4&9F8E7D6C&0&UID8193";
    Machine machine;
    // Name and hardware ID are the same for all four, so the result keys must come from the
    // identity records.
    for (const std::string& id : {dellId, aocId, lgId, offId}) {
        machine.addMonitor(monitorEntity("Generic PnP Monitor", id, "MONITOR\\X"));
    }
    auto identity = [](const std::string& id, const char* name, int width, int height, int rate) {
        return Json{{"InstanceName", id + "_0"},
                    {"UserFriendlyName", characterCodes(name, 13)},
                    {"CurrentHorizontalResolution", width},
                    {"CurrentVerticalResolution", height},
                    {"CurrentRefreshRate", rate}};
    };
    // The Dell is given the AOC's 1920x1080 at 280 Hz on purpose. The mode lists are empty, so the
    // current mode decides the resolution and a wrong pairing would be visible.
    machine.answerWmi(Json::array({identity(dellId, "DELL U2722D", 1920, 1080, 280),
                                   identity(aocId, "AOC 27G2", 1920, 1080, 280),
                                   identity(lgId, "LG HDR 4K", 3840, 2160, 60),
                                   identity(offId, "HP Z27", 3840, 2160, 60)}),
                      Json::array(), Json::array());
    machine.answerEdid(Json::array());
    // Interface names write the instance part in lower case, as the driver made it.
    auto interfaceName = [](const char* path) {
        // This form has a prefix, "#" in place of the backslashes and a GUID at the end.
        // DISPLAY\DEL4265\5&1A2B3C4D&0&UID4352 thus appears as
        // DISPLAY#DEL4265#5&1a2b3c4d&0&UID4352 in the middle, and pairing the two has to bridge
        // both the separators and the case.
        return "\\\\?\\DISPLAY#" + std::string(path) + "#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
    };
    // The third display lists two monitors, one switched on and one off, so the flag on the
    // monitor must be looked at and not just the display's own.
    machine.displays.outputs = {
        {"\\\\.\\DISPLAY1",
         true,
         DisplayMode{2560, 1440, 60},
         {{interfaceName("DEL4265#5&1a2b3c4d&0&UID4352"), true}}},
        {"\\\\.\\DISPLAY2",
         true,
         DisplayMode{1920, 1080, 280},
         {{interfaceName("AOC2790#5&1a2b3c4d&0&UID4353"), true}}},
        // A display whose rate the API does not tell: its size counts, WMI's rate stays.
        {"\\\\.\\DISPLAY3",
         true,
         DisplayMode{1920, 1080, 0},
         {{interfaceName("GSM5B7F#4&9f8e7d6c&0&UID8192"), true},
          {interfaceName("HWP3270#4&9f8e7d6c&0&UID8193"), false}}},
    };

    std::string diagnostics;
    const Json monitors = capturing(
        machine.diagnostics, [&] { return machine.queryMonitors(); }, diagnostics);
    EXPECT_THAT(diagnostics, IsEmpty());
    // Joins both values into one text, so a resolution paired with the wrong rate fails as a unit
    // and is easy to read in the report.
    auto mode = [&](const char* name) {
        const Json& monitor = monitors.at(name);
        return monitor.at("Resolution").get<std::string>() + "@" +
               monitor.at("CurrentRefreshRate").get<std::string>();
    };
    ASSERT_EQ(monitors.size(), 4u) << monitors.dump(2);
    // WMI alone would have given 1920x1080@280 here.
    EXPECT_EQ(mode("DELL U2722D"), "2560x1440@60");
    EXPECT_EQ(mode("AOC 27G2"), "1920x1080@280");
    // The two sources are combined by field: the size 1920x1080 comes from the display, while its
    // rate of 0 counts as unknown and leaves WMI's 60 in place.
    EXPECT_EQ(mode("LG HDR 4K"), "1920x1080@60");
    // Had the switched-off monitor been given its display's mode, this would read 1920x1080.
    EXPECT_EQ(mode("HP Z27"), "3840x2160@60");
}

// Goes through the category table instead of calling queryMonitors directly, so it covers the
// wiring from the Monitor category to the query.
TEST(QueryMonitors, IsTheMonitorCategoryOperation) {
    const CategoryOperations operations = windowsCategoryOperations();
    const CategoryOperation& monitor = operations.byIndex[categoryIndex(InfoCategory::Monitor)];
    // Stops the test on an empty table slot before the operation is called.
    ASSERT_TRUE(monitor);
    Machine machine;
    std::string diagnostics;
    EXPECT_EQ(capturing(
                  machine.diagnostics, [&] { return monitor(machine.probe); }, diagnostics),
              Json::object());
    // One run fewer than with the single monitor above, as there is no device whose parent could
    // be looked up. The remaining queries run even when the monitor bucket is empty.
    EXPECT_EQ(machine.processes.calls.size(), 4u);
}

} // namespace
} // namespace quelbo
