// quelbo-report run as a user runs it, with the stand-in powershell first on PATH playing each
// recorded machine of samples/: the report must state what the machine's README says Quelbo
// concludes, and the stand-in must have answered every script the probes sent.

#include "model/json.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// The stand-in powershell exists only where Windows PowerShell does not.
#ifdef QUELBO_STAND_IN_FOLDER

namespace quelbo {
namespace {

const QString kSamples = QStringLiteral(QUELBO_SAMPLES_FOLDER);

std::vector<std::string> sampleMachines() {
    std::vector<std::string> names;
    for (const QString& name : QDir(kSamples).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFile::exists(kSamples + "/" + name + "/answers.tsv")) {
            names.push_back(name.toStdString());
        }
    }
    return names;
}

std::string readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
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
        if (!inside && line == "```" + name) {
            inside = true;
        } else if (inside && line == "```") {
            return block;
        } else if (inside) {
            block.push_back(line);
        }
    }
    return inside ? std::vector<std::string>{} : block;
}

struct ReportRun {
    int exitCode = -1;
    std::string output;
    std::string status;
    std::string log;
};

class SampleMachineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    ReportRun runReport(const QStringList& arguments) {
        const QString log = temp.filePath(QStringLiteral("stand-in.log"));
        QFile::remove(log);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUELBO_BACKEND"));
        environment.insert(QStringLiteral("PATH"), QStringLiteral(QUELBO_STAND_IN_FOLDER) + ":" +
                                                       environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("QUELBO_SAMPLE_MACHINE"),
                           QString::fromStdString(GetParam()));
        environment.insert(QStringLiteral("QUELBO_SAMPLE_LOG"), log);
        environment.insert(QStringLiteral("HOME"), temp.path());
        environment.insert(QStringLiteral("USERPROFILE"), temp.path());
        QProcess report;
        report.setProcessEnvironment(environment);
        report.start(QStringLiteral(QUELBO_REPORT_EXECUTABLE), arguments);
        ReportRun run;
        if (!report.waitForStarted(10000) || !report.waitForFinished(120000)) {
            report.kill();
            report.waitForFinished(5000);
            run.status = "quelbo-report did not finish: " + report.errorString().toStdString();
            return run;
        }
        run.exitCode = report.exitStatus() == QProcess::NormalExit ? report.exitCode() : -1;
        run.output = report.readAllStandardOutput().toStdString();
        run.status = report.readAllStandardError().toStdString();
        run.log = readFile(log);
        return run;
    }

    std::string readme() const {
        return readFile(kSamples + "/" + QString::fromStdString(GetParam()) + "/README.md");
    }

    QTemporaryDir temp;
};

// The value at a path of members and list positions, in the text form the README writes it.
std::optional<std::string> valueAt(const Json& report, const std::string& path) {
    const Json* value = &report;
    std::size_t start = 0;
    while (true) {
        const std::size_t separator = path.find(" / ", start);
        const std::string step = path.substr(
            start, separator == std::string::npos ? std::string::npos : separator - start);
        if (value->is_array()) {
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
        if (separator == std::string::npos) {
            break;
        }
        start = separator + 3;
    }
    return value->is_string() ? value->get<std::string>() : value->dump();
}

TEST_P(SampleMachineTest, ReportStatesWhatTheReadmeSaysAndEveryQueryIsAnswered) {
    const std::vector<std::string> facts = readmeBlock(readme(), "facts");
    ASSERT_FALSE(facts.empty()) << "the README of " << GetParam() << " has no facts block";

    const ReportRun run = runReport({QStringLiteral("--all")});
    ASSERT_EQ(run.exitCode, 0) << run.status;
    EXPECT_NE(run.status.find("Hardware back end: powershell"), std::string::npos) << run.status;
    // No category may fail on a recorded machine.
    EXPECT_EQ(run.status.find("信息查询失败"), std::string::npos) << run.status;

    // Every script the probes sent was recognised and found its recorded answer.
    const std::vector<std::string> calls = splitLines(run.log);
    EXPECT_GT(calls.size(), 20u);
    for (const std::string& call : calls) {
        EXPECT_TRUE(call.ends_with("\tanswered")) << call;
    }

    const Json report = Json::parse(run.output);
    for (const std::string& fact : facts) {
        const std::size_t equals = fact.find(" = ");
        ASSERT_NE(equals, std::string::npos) << fact;
        const std::string path = fact.substr(0, equals);
        EXPECT_EQ(valueAt(report, path).value_or("<missing>"), fact.substr(equals + 3))
            << GetParam() << ": " << path;
    }
}

TEST_P(SampleMachineTest, SummaryShowsTheReadmesLines) {
    const std::vector<std::string> expected = readmeBlock(readme(), "summary");
    ASSERT_FALSE(expected.empty()) << "the README of " << GetParam() << " has no summary block";

    const ReportRun run = runReport({QStringLiteral("--all"), QStringLiteral("--text")});
    ASSERT_EQ(run.exitCode, 0) << run.status;
    std::vector<std::string> shown;
    for (const std::string& line : splitLines(run.output)) {
        shown.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    }
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end())
            << GetParam() << ": no line\n"
            << line << "\nin\n"
            << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(RecordedMachines, SampleMachineTest, ::testing::ValuesIn(sampleMachines()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(SampleMachines, AtLeastThreeAreRecorded) {
    EXPECT_GE(sampleMachines().size(), 3u);
}

} // namespace
} // namespace quelbo

#endif
