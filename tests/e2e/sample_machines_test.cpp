// quelbo-report run as a user runs it, with the stand-in powershell first on PATH playing each
// recorded machine of samples/: the report must state what the machine's README says Quelbo
// concludes, and the stand-in must have answered every script the probes sent.

#include "model/json.h"
#include "support/hex_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The stand-in powershell exists only where Windows PowerShell does not.
#ifdef QUELBO_STAND_IN_FOLDER

namespace quelbo {
namespace {

const QString kSamples = QStringLiteral(QUELBO_SAMPLES_FOLDER);

// A folder counts as a machine only when it holds answers.tsv; other folders are passed over. Each
// name becomes a test parameter, so adding such a folder runs every TEST_P on it, and the EFI test
// then also needs a row for it.
std::vector<std::string> sampleMachines() {
    std::vector<std::string> names;
    for (const QString& name : QDir(kSamples).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFile::exists(kSamples + "/" + name + "/answers.tsv")) {
            names.push_back(name.toStdString());
        }
    }
    return names;
}

// A file that cannot be opened reads as empty text, so a missing README or log surfaces in the
// caller's assertions, not here.
std::string readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Blank lines are kept, but a final newline adds no empty last line: "a\n\nb\n" gives "a", "",
// "b". Empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline. Ending it at the text's size puts start one past the
        // end, which stops the loop.
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of the README's fenced block ```name.
std::vector<std::string> readmeBlock(const std::string& readme, const std::string& name) {
    std::vector<std::string> block;
    bool inside = false;
    for (const std::string& line : splitLines(readme)) {
        // Both fences must match the whole line, so a trailing blank after the name or the
        // backticks leaves the fence unrecognised.
        if (!inside && line == "```" + name) {
            inside = true;
        } else if (inside && line == "```") {
            return block;
        } else if (inside) {
            block.push_back(line);
        }
    }
    // Reached when no closing fence was met. An unclosed block gives nothing instead of the rest
    // of the README, and a block that never opened is empty as well; the callers assert that they
    // got lines.
    return inside ? std::vector<std::string>{} : block;
}

// What one run left behind. exitCode stays -1 when the program did not finish or crashed, so it
// matches neither the 0 nor the 1 the tests expect; status is then the reason for a run that did
// not finish, and otherwise the standard error text.
struct ReportRun {
    int exitCode = -1;
    std::string output;
    std::string status;
    std::string log;
};

// The parameter is the name of a folder below samples/. GoogleTest builds a new fixture for each
// test, so tests share no files, while several runReport() calls within one test share the same
// home and log path.
class SampleMachineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // Runs the program to its end before returning, so the output, the status and the log all
    // belong to a finished run.
    ReportRun runReport(const QStringList& arguments) {
        const QString log = temp.filePath(QStringLiteral("stand-in.log"));
        // A test may call this several times with the same log path; without the removal, run.log
        // could still hold the calls of an earlier run.
        QFile::remove(log);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A value inherited from the calling shell must not reach the program, as the tests expect
        // the powershell back end.
        environment.remove(QStringLiteral("QUELBO_BACKEND"));
        environment.insert(QStringLiteral("PATH"), QStringLiteral(QUELBO_STAND_IN_FOLDER) + ":" +
                                                       environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("QUELBO_SAMPLE_MACHINE"),
                           QString::fromStdString(GetParam()));
        environment.insert(QStringLiteral("QUELBO_SAMPLE_LOG"), log);
        environment.insert(QStringLiteral("QUELBO_CPUID_LEAVES"),
                           machineFolder() + QStringLiteral("/cpuid-leaves.txt"));
        // Both home variables lead to the temporary folder, which keeps the run away from the real
        // user's profile.
        environment.insert(QStringLiteral("HOME"), temp.path());
        environment.insert(QStringLiteral("USERPROFILE"), temp.path());
        QProcess report;
        report.setProcessEnvironment(environment);
        report.start(QStringLiteral(QUELBO_REPORT_EXECUTABLE), arguments);
        ReportRun run;
        // Waiting also collects the child's output into QProcess's buffers, so a long report
        // cannot block the program on a full pipe.
        if (!report.waitForStarted(10000) || !report.waitForFinished(120000)) {
            report.kill();
            report.waitForFinished(5000);
            run.status = "quelbo-report did not finish: " + report.errorString().toStdString();
            return run;
        }
        // exitCode() means something only after a normal exit; a crash is turned into -1.
        run.exitCode = report.exitStatus() == QProcess::NormalExit ? report.exitCode() : -1;
        run.output = report.readAllStandardOutput().toStdString();
        run.status = report.readAllStandardError().toStdString();
        run.log = readFile(log);
        return run;
    }

    QString machineFolder() const { return kSamples + "/" + QString::fromStdString(GetParam()); }

    std::string readme() const { return readFile(machineFolder() + "/README.md"); }

    // A recorded PowerShell output of the machine, as the JSON it is.
    Json recorded(const char* file) const {
        return Json::parse(readFile(machineFolder() + "/" + file));
    }

    QTemporaryDir temp;
};

// The value at a path of members and list positions, in the text form the README writes it.
std::optional<std::string> valueAt(const Json& report, const std::string& path) {
    // Follows the path by pointer, one step per round, without copying the parts it passes. "A / 0
    // / B" takes member A, then the first element of that list, then its member B.
    const Json* value = &report;
    std::size_t start = 0;
    while (true) {
        const std::size_t separator = path.find(" / ", start);
        const std::string step = path.substr(
            start, separator == std::string::npos ? std::string::npos : separator - start);
        if (value->is_array()) {
            // Within a list the step must be a number; std::stoul throws on other text, which
            // fails the test. An index past the end counts as a missing value.
            const std::size_t index = std::stoul(step);
            if (index >= value->size()) {
                return std::nullopt;
            }
            value = &(*value)[index];
        } else if (value->is_object() && value->contains(step)) {
            value = &(*value)[step];
        } else {
            return std::nullopt;
        }
        // Tested after the step is taken, so that the last step, which has no separator behind it,
        // is still followed.
        if (separator == std::string::npos) {
            break;
        }
        // Skips the three characters of " / ". A slash without blanks around it does not split, so
        // a name such as "a/b" stays one step.
        start = separator + 3;
    }
    // Strings come without quotes and everything else as JSON text: the number 8 gives "8" and
    // true gives "true".
    return value->is_string() ? value->get<std::string>() : value->dump();
}

TEST_P(SampleMachineTest, ReportStatesWhatTheReadmeSaysAndEveryQueryIsAnswered) {
    // An empty block has to fail here, because the loop over the facts would otherwise pass
    // without checking anything.
    const std::vector<std::string> facts = readmeBlock(readme(), "facts");
    ASSERT_FALSE(facts.empty()) << "the README of " << GetParam() << " has no facts block";

    const ReportRun run = runReport({QStringLiteral("--all")});
    ASSERT_EQ(run.exitCode, 0) << run.status;
    EXPECT_NE(run.status.find("Hardware back end: powershell"), std::string::npos) << run.status;
    // No category may fail on a recorded machine.
    EXPECT_EQ(run.status.find("信息查询失败"), std::string::npos) << run.status;

    // Every script the probes sent was recognised and found its recorded answer. The
    // machine-wide queries go out joined and the device queries in batches, so --all needs
    // far fewer runs than categories; the exact counts are pinned by the detection's run tests.
    const std::vector<std::string> calls = splitLines(run.log);
    // The tab belongs to the prefix, so the whole first field of a log line has to match and not
    // just the start of a longer kind.
    for (const char* kind : {"pnp-inventory\t", "joined-queries\t", "device-properties-batch\t"}) {
        EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                               [&](const std::string& call) { return call.starts_with(kind); }),
                  calls.end())
            << "no " << kind << "run in\n"
            << run.log;
    }
    // Covers every logged call, including kinds the loop above does not look for.
    for (const std::string& call : calls) {
        EXPECT_TRUE(call.ends_with("\tanswered")) << call;
    }

    const Json report = Json::parse(run.output);
    for (const std::string& fact : facts) {
        // Splits at the first " = ", so a value may contain the same characters: "A / B = x = y"
        // has the path "A / B" and the value "x = y".
        const std::size_t equals = fact.find(" = ");
        ASSERT_NE(equals, std::string::npos) << fact;
        const std::string path = fact.substr(0, equals);
        EXPECT_EQ(valueAt(report, path).value_or("<missing>"), fact.substr(equals + 3))
            << GetParam() << ": " << path;
    }
}

// Each README line must equal a whole printed line once the printed line's indentation is cut.
// Neither the order nor additional printed lines are checked, and the README's own lines are not
// trimmed, so they must be written without indentation.
TEST_P(SampleMachineTest, SummaryShowsTheReadmesLines) {
    const std::vector<std::string> expected = readmeBlock(readme(), "summary");
    ASSERT_FALSE(expected.empty()) << "the README of " << GetParam() << " has no summary block";

    const ReportRun run = runReport({QStringLiteral("--all"), QStringLiteral("--text")});
    ASSERT_EQ(run.exitCode, 0) << run.status;
    std::vector<std::string> shown;
    for (const std::string& line : splitLines(run.output)) {
        // For an empty or all-blank line the search gives npos; limiting it to the line's size
        // yields an empty string, where substr would otherwise throw.
        shown.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    }
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end())
            << GetParam() << ": no line\n"
            << line << "\nin\n"
            << run.output;
    }
}

// The values of `key` in a recorded output that holds one record or a list of them.
std::vector<std::string> textsOf(const Json& output, const char* key) {
    std::vector<std::string> texts;
    // A lone record is wrapped into a list of one, so both shapes take the same loop. Records
    // without the key, or with a value that is not text, are passed over.
    for (const Json& record : output.is_array() ? output : Json::array({output})) {
        if (record.contains(key) && record[key].is_string()) {
            texts.push_back(record[key].get<std::string>());
        }
    }
    return texts;
}

// Two upper-case digits per byte with nothing between them: the bytes 10 and 255 give "0AFF".
std::string hexRun(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += "0123456789ABCDEF"[byte >> 4];
        text += "0123456789ABCDEF"[byte & 15];
    }
    return text;
}

// Every value of the report at the members that name devices and their places.
void collectIds(const Json& value, const std::string& path, std::vector<std::string>& found) {
    // Walks the report depth first and notes each hit as its full path with its value. Comparing
    // two such lists therefore checks the place, the value and the order of every identifier, not
    // just that it occurs somewhere.
    static const std::vector<std::string> kIdKeys = {"ACPI Path",    "PCI Path",   "Device ID",
                                                     "Subsystem ID", "HardwareID", "PNPDeviceID",
                                                     "Device",       "ProcessorId"};
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (member.is_string() &&
                std::find(kIdKeys.begin(), kIdKeys.end(), key) != kIdKeys.end()) {
                found.push_back(path + " / " + key + " = " + member.get<std::string>());
            }
            // Also called for plain values, where it does nothing, as they are neither an object
            // nor a list.
            collectIds(member, path + " / " + key, found);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            collectIds(value[i], path + " / " + std::to_string(i), found);
        }
    }
}

// Gathers the secrets from the recordings first, then takes the identifiers from a plain run as
// the reference, and finally holds each redacted run against both.
TEST_P(SampleMachineTest, RedactedReportsHoldNoSerialOrNameAndKeepEveryPathAndId) {
    // What identifies this machine, read from its recorded answers.
    std::vector<std::string> secrets;
    // Texts under four characters are dropped too, since they could turn up by chance inside
    // unrelated values: "0000" and "A1" are left out, "AB12" is kept.
    const auto add = [&](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            // Placeholders such as 00000000 identify nothing and stand in many other values.
            if (text.size() >= 4 && text.find_first_not_of(text[0]) != std::string::npos) {
                secrets.push_back(text);
            }
        }
    };
    add(textsOf(recorded("base-board.json"), "SerialNumber"));
    add(textsOf(recorded("computer-system.json"), "Name"));
    add(textsOf(recorded("operating-system.json"), "CSName"));
    add(textsOf(recorded("operating-system.json"), "SerialNumber"));
    add(textsOf(recorded("memory-modules.json"), "SerialNumber"));
    add(textsOf(recorded("physical-disks.json"), "SerialNumber"));
    add(textsOf(recorded("physical-disks.json"), "UniqueId"));
    add(textsOf(recorded("network-addresses.json"), "MACAddress"));
    // Guards against recordings whose keys no longer match, which would leave the search below
    // with little to look for. The EDID serials come later and do not count here.
    ASSERT_GE(secrets.size(), 5u);
    // The EDID serials: the ID serial number, and the text of each serial-number descriptor in
    // both the characters and the hexadecimal digits a report holds them in.
    std::vector<std::vector<std::uint8_t>> edids;
    // The EDID is recorded as decimal numbers between commas: "0,255,16" becomes the bytes 00 FF
    // 10.
    for (const std::string& edid : textsOf(recorded("edid-registry.json"), "EDID")) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t at = 0; at < edid.size();) {
            std::size_t end = edid.find(',', at);
            // No comma follows the last number, so it ends with the text, and the step past it
            // ends the loop.
            end = end == std::string::npos ? edid.size() : end;
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(edid.substr(at, end - at))));
            at = end + 1;
        }
        edids.push_back(bytes);
        // These are the offsets of the four 18-byte descriptors in an EDID base block. Two leading
        // zero bytes tell a display descriptor from a detailed timing, and the tag FF in its
        // fourth byte marks the serial number text.
        for (const std::size_t offset : {54u, 72u, 90u, 108u}) {
            if (bytes[offset] == 0 && bytes[offset + 1] == 0 && bytes[offset + 3] == 0xFF) {
                // The 13 bytes after the five-byte descriptor header hold the text. A newline ends
                // a shorter one, so "AB12" followed by a newline and blanks gives "AB12"; without
                // a newline all 13 are kept.
                std::string text(bytes.begin() + offset + 5, bytes.begin() + offset + 18);
                text = text.substr(0, text.find('\n'));
                secrets.push_back(text);
                // The report writes an EDID as hexadecimal digits, where the text "AB" would
                // appear as 4142 and a search for the letters would miss it.
                secrets.push_back(hexRun(std::vector<std::uint8_t>(text.begin(), text.end())));
            }
        }
    }
    ASSERT_FALSE(edids.empty());

    const ReportRun plain = runReport({QStringLiteral("--all")});
    ASSERT_EQ(plain.exitCode, 0) << plain.status;
    const Json original = Json::parse(plain.output);
    std::vector<std::string> ids;
    collectIds(original, "", ids);
    // Keeps the later comparison meaningful: two empty lists would also be equal.
    ASSERT_GT(ids.size(), 20u);

    for (const QStringList& arguments :
         {QStringList{"--all", "--redact"}, QStringList{"--overview", "--redact"},
          QStringList{"--detailed", "--redact"}, QStringList{"--all", "--text", "--redact"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ReportRun run = runReport(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.status;
        // Searches the raw output before any parsing, so a secret is found in keys as well as
        // values, and in the text form as well as in JSON.
        for (const std::string& secret : secrets) {
            EXPECT_EQ(run.output.find(secret), std::string::npos) << GetParam() << ": " << secret;
        }
        if (arguments.contains("--text")) {
            EXPECT_NE(run.output.find("[已隐去]"), std::string::npos);
            // The remaining checks need JSON, which the text form is not.
            continue;
        }
        const Json redacted = Json::parse(run.output);
        if (arguments.contains("--all")) {
            std::vector<std::string> kept;
            collectIds(redacted, "", kept);
            EXPECT_EQ(kept, ids);
        }
        // Every EDID left is still one: right checksums, serial bytes cleared, and only the
        // serial fields differ from the recorded EDID it came from.
        if (!redacted.contains("Monitor") || !redacted["Monitor"].is_object()) {
            continue;
        }
        ASSERT_FALSE(redacted["Monitor"].empty());
        for (const auto& [name, monitor] : redacted["Monitor"].items()) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(monitor["EDID"].is_object());
            const std::vector<std::uint8_t> bytes =
                test::hexBytes(monitor["EDID"]["StrEDID"].get<std::string>());
            // The report holds the EDID in two members; redacting just one of them would make the
            // bytes differ.
            EXPECT_EQ(test::hexBytes(monitor["EDID"]["OriginEDID"].get<std::string>()), bytes);
            ASSERT_EQ(bytes.size() % 128, 0u);
            // Each 128-byte EDID block ends in a checksum byte that brings its sum to a multiple
            // of 256. Clearing serial bytes that added up to 16 therefore requires raising that
            // byte by 16, modulo 256.
            for (std::size_t block = 0; block < bytes.size(); block += 128) {
                unsigned sum = 0;
                for (std::size_t i = block; i < block + 128; ++i) {
                    sum += bytes[i];
                }
                EXPECT_EQ(sum % 256, 0u) << "block at " << block;
            }
            // Bytes 12 to 15 are the ID serial number.
            EXPECT_EQ(hexRun({bytes.begin() + 12, bytes.begin() + 16}), "00000000");
            // The serials no longer match, so the recorded EDID is found by its size and by bytes
            // 16 to 53, which lie between the ID serial number and the first descriptor.
            const auto source = std::find_if(edids.begin(), edids.end(), [&](const auto& edid) {
                return edid.size() == bytes.size() &&
                       std::equal(edid.begin() + 16, edid.begin() + 54, bytes.begin() + 16);
            });
            ASSERT_NE(source, edids.end());
            std::size_t differing = 0;
            // Starts behind the base block, so a 128-byte EDID has nothing to compare. The source
            // was chosen with the same size, which keeps its index in range.
            for (std::size_t i = 128; i < bytes.size(); ++i) {
                differing += bytes[i] != (*source)[i];
            }
            EXPECT_EQ(differing, 0u) << "the extension blocks must stay as they are";
        }
    }
}

// The EFI folder of each recorded machine: its config.plist passes OpenCore 1.0.7's own checker,
// each SSDT decompiles with the ACPI compiler and names this firmware's paths, and a machine
// without a plan gets nothing. The folder's name has Chinese characters and blanks.
struct EfiCase {
    // Compared with the test parameter, so it must be spelled exactly like the folder below
    // samples/.
    const char* machine;
    // Each table with a path its decompiled text must name; empty: no EFI folder at all.
    std::vector<std::pair<const char*, const char*>> tables;
    // PlatformInfo/Generic/ROM as the plist's base64 of the built-in Ethernet adapter's MAC
    // address (network-addresses.json); empty where the machine has none and the ROM is random.
    const char* rom = "";
};

// Gives the tool's standard output and error text together. exitCode is set on every path and is
// -1 when the tool did not start, ran too long or crashed.
std::string runTool(const QString& program, const QStringList& arguments, int& exitCode) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForStarted(10000) || !tool.waitForFinished(60000)) {
        exitCode = -1;
        return tool.errorString().toStdString();
    }
    exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return tool.readAll().toStdString();
}

// A machine without tables is done once the refusal is checked. For the others the files are
// compared first, then a second run is tried, and the external tools come last because each is
// skipped when its path is empty.
TEST_P(SampleMachineTest, WritesAnEfiFolderOpenCoreAndTheAcpiCompilerAccept) {
    const std::vector<EfiCase> cases = {
        {"cometlake-laptop",
         {{"SSDT-PLUG.aml", "Scope (\\_PR.CPU0)"},
          {"SSDT-EC-USBX.aml", "Scope (\\_SB.PCI0.LPCB)"},
          // Its AWAC clock beside the legacy RTC: STAS switches to the RTC.
          {"SSDT-AWAC.aml", "\\STAS = One"},
          {"SSDT-PNLF.aml", "Name (_UID, 0x13)"},
          {"SSDT-dGPU-Off.aml", "\\_SB.PCI0.RP01.PXSX._OFF ()"}}},
        {"haswell-desktop",
         {{"SSDT-PLUG.aml", "Method (\\PMPM, 4"}, {"SSDT-EC.aml", "Scope (\\_SB.PCI0.LPCB)"}},
         "<data>9BGh75Vl</data>"},
        {"amd-desktop", {{"SSDT-EC-USBX.aml", "Scope (\\_SB.PCI0.SBRG)"}}, "<data>oIRPQvjf</data>"},
        {"intel-desktop", {}},
        {"intel-laptop", {}},
        {"unknown-gpu-desktop", {}},
    };
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [](const EfiCase& c) { return c.machine == GetParam(); });
    ASSERT_NE(found, cases.end()) << "add the recorded machine's EFI tables here";
    const QString folder = temp.filePath(QStringLiteral("黑苹果 EFI"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const ReportRun run = runReport({QStringLiteral("--efi"), folder});
    const QString efi = folder + QStringLiteral("/EFI");
    if (found->tables.empty()) {
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.status.find("no EFI folder: 没有配置建议"), std::string::npos) << run.status;
        EXPECT_TRUE(QDir(folder).isEmpty()) << "nothing may be written";
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.status;
    EXPECT_TRUE(QFile::exists(efi + QStringLiteral("/OC/Quelbo-待办.txt")));
    const QStringList written =
        QDir(efi + QStringLiteral("/OC/ACPI")).entryList(QDir::Files, QDir::Name);
    QStringList expected;
    for (const auto& [table, path] : found->tables) {
        expected.push_back(QString::fromUtf8(table));
    }
    // The written names arrive sorted by name, so sorting these too lets the cases list tables in
    // whatever order; an extra or a missing table still fails.
    expected.sort();
    EXPECT_EQ(written, expected);

    QFile configFile(efi + QStringLiteral("/OC/config.plist"));
    ASSERT_TRUE(configFile.open(QIODevice::ReadOnly));
    const std::string config = configFile.readAll().toStdString();
    const std::size_t romKey = config.find("<key>ROM</key>");
    ASSERT_NE(romKey, std::string::npos);
    // Cuts from behind the key to the end of the next data element; 14 is the length of
    // "<key>ROM</key>" and 7 that of "</data>". With the key at 100 and "</data>" at 130, this
    // takes 23 characters from 114.
    const std::string romValue =
        config.substr(romKey + 14, config.find("</data>", romKey) + 7 - romKey - 14);
    if (*found->rom != '\0') {
        EXPECT_NE(romValue.find(found->rom), std::string::npos) << romValue;
    }

    // A second run refuses to replace the folder and says so.
    const ReportRun again = runReport({QStringLiteral("--efi"), folder});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.status.find("already exists; nothing was written"), std::string::npos)
        << again.status;
    // Hidden entries are listed too, so a leftover working folder beside EFI would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("EFI")});

    const QString ocvalidate = QStringLiteral(QUELBO_OCVALIDATE);
    if (ocvalidate.isEmpty()) {
        std::printf("ocvalidate not found beside the project: the config.plist is not checked\n");
    } else {
        int exitCode = 0;
        const std::string output =
            runTool(ocvalidate, {efi + QStringLiteral("/OC/config.plist")}, exitCode);
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_NE(output.find("No issues found"), std::string::npos) << output;
    }
    const QString iasl = QStringLiteral(QUELBO_IASL);
    if (iasl.isEmpty()) {
        std::printf("iasl not found: the SSDTs are not decompiled\n");
        return;
    }
    for (const auto& [table, path] : found->tables) {
        const QString aml = efi + QStringLiteral("/OC/ACPI/") + QString::fromUtf8(table);
        const QByteArray bytes = [&] {
            QFile file(aml);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // An ACPI table header has 36 bytes. The check also covers a file that could not be
        // opened, which reads as empty, and guards the indexing below.
        ASSERT_GE(bytes.size(), 36) << table;
        // The header stores the table length from byte 4, lowest byte first; three bytes suffice
        // below 16 MiB. 2A 01 00 gives 298. The inner cast keeps a byte from 80 up from being
        // sign-extended where char is signed.
        const auto length = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[4])) |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[5])) << 8 |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[6])) << 16;
        EXPECT_EQ(length, static_cast<std::uint32_t>(bytes.size())) << table;
        // All bytes of an ACPI table, its checksum byte included, must add up to a multiple of
        // 256.
        unsigned sum = 0;
        for (const char byte : bytes) {
            sum += static_cast<std::uint8_t>(byte);
        }
        EXPECT_EQ(sum % 256, 0u) << table;
        const QString dsl = temp.filePath(QString::fromUtf8(table).replace(".aml", ".dsl"));
        int exitCode = 0;
        const std::string output =
            runTool(iasl, {QStringLiteral("-p"), dsl, QStringLiteral("-d"), aml}, exitCode);
        EXPECT_EQ(exitCode, 0) << table << "\n" << output;
        const std::string text = readFile(dsl);
        EXPECT_NE(text.find(path), std::string::npos) << table << "\n" << text;
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so "amd-desktop" becomes
// "amd_desktop". Two folders differing only in that character would clash.
INSTANTIATE_TEST_SUITE_P(RecordedMachines, SampleMachineTest, ::testing::ValuesIn(sampleMachines()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// If the samples folder were empty or misplaced, the parameterised tests would not exist and
// nothing would fail; this plain test still does.
TEST(SampleMachines, AtLeastThreeAreRecorded) {
    EXPECT_GE(sampleMachines().size(), 3u);
}

} // namespace
} // namespace quelbo

#endif
