/*
 * Feeds scripted PowerShell output through the PnP enumeration and checks which bucket each device
 * lands in, which chipset is named and what reaches the diagnostic log. Small builders print
 * device entities as JSON text, and a fixture hands that text to a fake process runner, runs the
 * enumeration to its end and reads the probe back. Further tests call the reclassification and
 * name-matching functions directly, with no process involved. The last one checks that separate
 * probes share the same parsed ID lists.
 */
#include "backends/windows/pnp_inventory.h"

#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::ScriptedProcessRunner;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// One entity as Windows PowerShell 5.1 prints the script's hashtable: hash-ordered keys,
// four-blank indentation, two blanks after the colon, "&" escaped, CRLF line ends. pnpClass and
// name are JSON texts ("null" or a quoted text).
std::string entity(const std::string& name, const std::string& pnpClass, std::string instanceId) {
    std::string escaped;
    for (const char c : instanceId) {
        if (c == '&') {
            escaped += "\\u0026";
        } else if (c == '\\') {
            escaped += "\\\\";
        } else {
            escaped += c;
        }
    }
    // The same escaped ID fills HardwareID and PNPDeviceID. The name and class go in unquoted, so
    // a caller must bring its own quotes; that is how null can be passed as well.
    return "    {\r\n"
           "        \"Service\":  null,\r\n"
           "        \"ConfigManagerErrorCode\":  28,\r\n"
           "        \"ClassGuid\":  null,\r\n"
           "        \"HardwareID\":  \"" +
           escaped +
           "\",\r\n"
           "        \"PNPDeviceID\":  \"" +
           escaped +
           "\",\r\n"
           "        \"Name\":  " +
           name +
           ",\r\n"
           "        \"Description\":  null,\r\n"
           "        \"PNPClass\":  " +
           pnpClass + "\r\n    }";
}

std::string listOf(const std::vector<std::string>& entities) {
    std::string text = "[\r\n";
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // JSON allows no trailing comma, so the last entity gets only the line end. An empty
        // vector gives a bare pair of brackets, which is still a valid list.
        text += entities[i] + (i + 1 < entities.size() ? ",\r\n" : "\r\n");
    }
    return text + "]\r\n";
}

// Member order matters: the runner is built before the PowerShell wrapper that takes it, and both
// the wrapper and the log before the probe. Members are destroyed in reverse, so the probe goes
// first.
struct Inventory {
    ScriptedProcessRunner processes;
    PowerShellRunner powerShell{processes};
    test::RecordingDiagnosticLog diagnostics;
    WindowsProbe probe{false, powerShell, diagnostics};

    void run(std::string output) {
        // The answer has to be in place before the enumeration starts, because the enumeration
        // runs the script and reads this output.
        processes.answerOutput("Win32_PnPEntity", std::move(output));
        test::waitFor(enumeratePnpDevices(probe));
    }

    // The PNPDeviceID of each entity in each non-empty bucket.
    std::map<std::string, std::vector<std::string>> filed() const {
        std::map<std::string, std::vector<std::string>> result;
        for (const auto& [name, list] : probe.buckets.entries()) {
            for (const auto& entry : list) {
                // Indexing the result creates a key only once a bucket has an entry, which is what
                // leaves empty buckets out. The IDs keep the order in which they were filed.
                result[name].push_back(entry.at("PNPDeviceID").get<std::string>());
            }
        }
        return result;
    }
};

TEST(PnpInventoryTest, FilesEntitiesReclassifiesDriverlessOnesAndNamesTheChipset) {
    Inventory inventory;
    // Fourteen entities go in and eight are filed. The "Unknown" ones are looked up by vendor and
    // device: VID_8087&PID_0AAA turns into Bluetooth and VEN_8086&DEV_15F3 into Net. Four of them
    // stay "Unknown" and are dropped, as are the "Printer" entity and the one whose class is null.
    inventory.run(listOf({
        entity("\"Intel(R) Ethernet Connection (7) I219-V\"", "\"Net\"",
               R"(PCI\VEN_8086&DEV_15BC&SUBSYS_86721043&REV_10\3&11583659&0&FE)"),
        entity("\"Universal Serial Bus (USB) Device\"", "\"Unknown\"",
               R"(USB\VID_8087&PID_0AAA\5&1)"),
        entity("\"Ethernet Controller\"", "\"Unknown\"",
               R"(PCI\VEN_8086&DEV_15F3&SUBSYS_00008086&REV_03\3&1)"),
        entity("\"PCI Device\"", "\"Unknown\"",
               R"(PCI\VEN_10EC&DEV_5287&SUBSYS_00000000&REV_01\4&2)"),
        entity("\"Video Controller (VGA Compatible)\"", "\"Unknown\"",
               R"(PCI\VEN_10DE&DEV_1B80&SUBSYS_00000000&REV_A1\4&3)"),
        entity("\"3D Video Controller\"", "\"Unknown\"",
               R"(PCI\VEN_8086&DEV_FFFF&SUBSYS_00000000&REV_00\4&4)"),
        entity("\"PCI Device\"", "\"Unknown\"",
               R"(PCI\VEN_1002&DEV_67DF&SUBSYS_00000000&REV_E7\4&5)"),
        entity("null", "\"Unknown\"", R"(PCI\VEN_1002&DEV_67DF&SUBSYS_00000000&REV_E7\4&6)"),
        entity("\"Unknown device\"", "\"Unknown\"", R"(ACPI\PNP0C14\0)"),
        entity("\"Intel(R) Z790 LPC Controller - 7A04\"", "\"System\"",
               R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)"),
        entity("\"High precision event timer\"", "\"System\"", R"(ACPI\PNP0103\0)"),
        entity("\"Microsoft Print to PDF\"", "\"Printer\"", R"(SWD\PRINTENUM\{0}\1)"),
        entity("\"Orphan\"", "null", R"(ROOT\ORPHAN\0000)"),
        entity("\"No instance ID\"", "\"System\"", ""),
    }));
    // Order inside a list counts: the reclassified Ethernet controller follows the adapter that
    // already had class Net. The empty string under System shows that an entity without an
    // instance ID is still filed.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Net",
         {R"(PCI\VEN_8086&DEV_15BC&SUBSYS_86721043&REV_10\3&11583659&0&FE)",
          R"(PCI\VEN_8086&DEV_15F3&SUBSYS_00008086&REV_03\3&1)"}},
        {"Bluetooth", {R"(USB\VID_8087&PID_0AAA\5&1)"}},
        {"SDHost", {R"(PCI\VEN_10EC&DEV_5287&SUBSYS_00000000&REV_01\4&2)"}},
        {"Display", {R"(PCI\VEN_10DE&DEV_1B80&SUBSYS_00000000&REV_A1\4&3)"}},
        {"System",
         {R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)", R"(ACPI\PNP0103\0)", ""}},
    };
    EXPECT_EQ(inventory.filed(), expected);
    EXPECT_EQ(inventory.probe.chipset, "Z790");
    // Dropping an entity is a normal outcome, so none of the six unfiled ones may write a line.
    EXPECT_THAT(inventory.diagnostics.lines, IsEmpty());
    // The rewritten class travels with the entity; everything else stays as printed.
    const Json& bluetooth = inventory.probe.buckets["Bluetooth"].front();
    EXPECT_EQ(bluetooth.at("PNPClass"), "Bluetooth");
    EXPECT_EQ(bluetooth.at("ConfigManagerErrorCode"), 28);
    EXPECT_EQ(bluetooth.at("Name"), "Universal Serial Bus (USB) Device");
}

TEST(PnpInventoryTest, RunsTheInventoryScriptOnce) {
    Inventory inventory;
    inventory.run("[\r\n\r\n]\r\n");
    // An assertion that ends the test is needed here, since the next line reads the first call.
    ASSERT_EQ(inventory.processes.calls.size(), 1u);
    const std::string script = inventory.processes.calls[0].script();
    // These fragments fix the shapes the parser relies on: a null PNPDeviceID is sent as an empty
    // string, and the HardwareID array is joined into one string.
    for (const char* part :
         {"Get-CimInstance -Query \"SELECT * FROM Win32_PnPEntity\"",
          "PNPDeviceID = if ($entity.PNPDeviceID -eq $null) { '' } else { $entity.PNPDeviceID }",
          "HardwareID = ($entity.HardwareID -join ', ').TrimStart('{').TrimEnd('}')",
          "ConfigManagerErrorCode = $entity.ConfigManagerErrorCode", "$results | ConvertTo-Json"}) {
        EXPECT_NE(script.find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(inventory.filed().empty());
    EXPECT_EQ(inventory.probe.chipset, "UNKNOWN");
    // Buckets exist before anything is filed, so all 22 are listed even for an empty inventory.
    // Adding or removing a bucket means changing this number.
    EXPECT_EQ(inventory.probe.buckets.entries().size(), 22u);
}

TEST(PnpInventoryTest, LastChipsetWins) {
    Inventory inventory;
    // The first entity names Z790 and the second replaces it with AMD. The third has a device ID
    // that names no chipset, and it must leave AMD standing rather than reset it.
    inventory.run(listOf({
        entity("\"LPC\"", "\"System\"", R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)"),
        entity("\"FCH\"", "\"System\"", R"(PCI\VEN_1022&DEV_790E&SUBSYS_00000000&REV_51\3&1)"),
        entity("\"Other\"", "\"System\"", R"(PCI\VEN_8086&DEV_0000&SUBSYS_00000000&REV_51\3&1)"),
    }));
    EXPECT_EQ(inventory.probe.chipset, "AMD");
}

TEST(PnpInventoryTest, FailuresKeepWhatWasFiledAndWriteADiagnostic) {
    const std::string net =
        entity("\"Realtek PCIe GbE Family Controller\"", "\"Net\"", R"(PCI\VEN_10EC&DEV_8168\1)");
    const std::string lpc =
        entity("\"LPC\"", "\"System\"", R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)");
    // The filed member is the total over all buckets, and what labels the case in a failure
    // message.
    struct Case {
        const char* what;
        std::string output;
        std::size_t filed;
        const char* chipset;
    };
    // Entities are filed one at a time until the first bad element. In the last case the LPC and
    // the network adapter are filed, the 5 stops the run, and the second adapter is never reached,
    // giving 2 rather than 3; the chipset found earlier stays.
    const Case cases[] = {
        {"empty output", "", 0, "UNKNOWN"},
        {"warning text and no JSON", "WARNING: something\r\n", 0, "UNKNOWN"},
        {"a number instead of a list", "5\r\n", 0, "UNKNOWN"},
        {"an element that is no object",
         "[\r\n" + lpc + ",\r\n" + net + ",\r\n    5,\r\n" + net + "\r\n]", 2, "Z790"},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps filed entities and log lines from carrying over into
        // the next count.
        Inventory inventory;
        inventory.run(c.output);
        std::size_t filed = 0;
        for (const auto& [name, list] : inventory.probe.buckets.entries()) {
            filed += list.size();
        }
        EXPECT_EQ(filed, c.filed) << c.what;
        EXPECT_EQ(inventory.probe.chipset, c.chipset) << c.what;
        // ElementsAre with a single matcher demands exactly one line, so a failure reported twice
        // would fail too.
        EXPECT_THAT(inventory.diagnostics.lines,
                    ElementsAre(StartsWith("Error fetching PnP devices: ")))
            << c.what;
    }
}

TEST(PnpInventoryTest, ABareObjectIsTheOnlyEntity) {
    Inventory inventory;
    // The entity text opens with four blanks, the brace and a CRLF. Cutting six characters below
    // removes all of that but the line feed, which is mere whitespace to JSON, and the brace is
    // then written again without indentation.
    const std::string lpc =
        entity("\"LPC\"", "\"System\"", R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)");
    // What PowerShell prints for one hashtable: the object alone, indented one level less; a
    // warning the console host writes before it costs nothing.
    inventory.run("WARNING: something\r\n{\r\n" + lpc.substr(6) + "\r\n");
    EXPECT_EQ(inventory.filed(),
              (std::map<std::string, std::vector<std::string>>{
                  {"System", {R"(PCI\VEN_8086&DEV_7A04&SUBSYS_00000000&REV_11\3&1)"}}}));
    EXPECT_EQ(inventory.probe.chipset, "Z790");
    EXPECT_THAT(inventory.diagnostics.lines, IsEmpty());
}

TEST(PnpInventoryTest, FailedStartIsADiagnosticToo) {
    Inventory inventory;
    // No output is scripted here, so the enumeration is started directly instead of through run().
    // The start error must end up in the log behind the usual prefix, not escape to the caller.
    inventory.processes.failToStart();
    test::waitFor(enumeratePnpDevices(inventory.probe));
    EXPECT_THAT(
        inventory.diagnostics.lines,
        ElementsAre(
            "Error fetching PnP devices: cannot start powershell: No such file or directory"));
}

TEST(ClassifyUnknownDeviceTest, TriesTheListsThenTheVideoPhrases) {
    struct Case {
        std::optional<std::string_view> name;
        std::string_view deviceId;
        std::string_view expected;
    };
    // The ID lists come first, so 8087-0AAA is Bluetooth even with no name. A video phrase, in any
    // letter case, helps only with an accepted ID: 8086-3E92 becomes Display while 8086-FFFF and
    // 1AF4-1050 stay Unknown. 10DE-1B80 without such a phrase stays Unknown too. IDs are matched
    // with their letter case, so 8087-0aaa finds nothing.
    const Case cases[] = {
        {"Bluetooth", "8087-0AAA", "Bluetooth"},
        {std::nullopt, "8087-0AAA", "Bluetooth"},
        {"Network Controller", "8086-15F3", "Net"},
        {"PCI Device", "10EC-5287", "SDHost"},
        {"Video Controller (VGA Compatible)", "10DE-1B80", "Display"},
        {"3D Video Controller", "8086-3E92", "Display"},
        {"VIDEO ADAPTER", "1002-67DF", "Display"},
        {"Basic graphics controller", "1002-1681", "Display"},
        {"Video Controller (VGA Compatible)", "8086-FFFF", "Unknown"},
        {"Video Controller (VGA Compatible)", "1AF4-1050", "Unknown"},
        {"PCI Device", "10DE-1B80", "Unknown"},
        {std::nullopt, "10DE-1B80", "Unknown"},
        {"Unknown device", "8087-0aaa", "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyUnknownDevice(c.name, c.deviceId), c.expected)
            << c.name.value_or("(null)") << " " << c.deviceId;
    }
}

TEST(ClassifyUnknownDeviceTest, NameMatchingIgnoresLetterCase) {
    // A phrase may sit anywhere in the name, but blanks count, so "Touch pad" does not match
    // "Touchpad". An empty name or an empty phrase list matches nothing.
    const std::string_view phrases[] = {"Touchpad", "I2C HID"};
    EXPECT_TRUE(nameMatchesAny(phrases, "ELAN TOUCHPAD"));
    EXPECT_TRUE(nameMatchesAny(phrases, "i2c hid device"));
    EXPECT_FALSE(nameMatchesAny(phrases, "Touch pad"));
    EXPECT_FALSE(nameMatchesAny(phrases, ""));
    EXPECT_FALSE(nameMatchesAny({}, "Touchpad"));
}

TEST(WindowsProbeTest, SharesTheProgramsIdLists) {
    ScriptedProcessRunner processes;
    PowerShellRunner powerShell(processes);
    test::RecordingDiagnosticLog diagnostics;
    const WindowsProbe probe(true, powerShell, diagnostics);
    // The two probes differ in their first argument, so the sharing checked below must not depend
    // on it.
    const WindowsProbe other(false, powerShell, diagnostics);
    // Lookup keys are the vendor and device in upper-case hex joined by a hyphen, the same form
    // the classification takes.
    EXPECT_EQ(lookupIdListName(probe.pciIds(), "10DE-2684"), "AD102 [GeForce RTX 4090]");
    EXPECT_EQ(lookupIdListName(probe.usbIds(), "046D-C52B"), "Unifying Receiver");
    // One parse for the process, not one per detection.
    EXPECT_EQ(&probe.pciIds(), &other.pciIds());
    EXPECT_EQ(&probe.usbIds(), &other.usbIds());
    EXPECT_EQ(probe.gpuIdentifier.identifyGpu("10DE-2684").codename, "Nvidia (AD102)");
    EXPECT_EQ(probe.chipset, "UNKNOWN");
    // Building probes and looking up IDs must not start PowerShell; only an enumeration does.
    EXPECT_TRUE(processes.calls.empty());
}

} // namespace
} // namespace quelbo
