// Whole-process measurements, each a ratio against a baseline measured in the same run:
//
//   startup      process start to the first painted frame of Quelbo's window showing stored
//                snapshots (the detail tab selected), against the bare Qt window program;
//                both under the offscreen platform
//   memory       peak resident memory of `quelbo-report --all` on a recorded machine, against
//                the bare Qt window program
//   processes    not a time: the PowerShell runs each detection starts on each recorded machine
//                and the longest chain of them one category awaits one after another, as
//                Markdown tables, with the shared runs (the machine-wide queries joined, the
//                per-device ones batched) and with one run per query and device
//   concurrency  a detailed detection through the stand-in powershell that waits a fixed time
//                per run, against its critical path: the runs the detection must await one
//                after another, times that wait; and against the same detection running each
//                query on its own, one run per machine-wide query and per device (the path the
//                joined and batched runs replaced), side by side
//   sessions     a detailed detection on each recorded machine, on a clock where every
//                PowerShell start costs 1 s and every script 100 ms: the detection's one process
//                answering its scripts in turn, against one process per script (the form before,
//                its runs side by side)
//
// bench/run.sh passes the programs; see bench/README.md.

#include "backends/windows/windows_probe.h"
#include "cli/report_command.h"
#include "detection/hardware_info_service.h"
#include "detection/page_steps.h"
#include "detection/stored_snapshots.h"
#include "platform/diagnostics.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "support/manual_clock.h"
#include "support/recorded/detection_tally.h"
#include "support/recorded/recorded_machine_runner.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace quelbo;
namespace fs = std::filesystem;

struct Options {
    std::string command;
    std::map<std::string, std::string> values;

    std::string get(const std::string& name, const std::string& fallback = {}) const {
        const auto found = values.find(name);
        if (found != values.end()) {
            return found->second;
        }
        if (fallback.empty()) {
            throw std::invalid_argument("missing --" + name);
        }
        return fallback;
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What one child process left: its exit status, peak resident memory and the first-frame time
// it reported (when it reports one).
struct ChildRun {
    int status = -1;
    long peakKiB = 0;
    // Processor time, user and system, in milliseconds.
    double cpuMs = 0;
    std::optional<double> firstFrameMs;
};

// Starts the program with the environment changed as given (an empty value removes the
// variable) and waits for it. The launcher's clock reading goes to the child as
// QUELBO_BENCH_START_NS, taken after fork, just before exec.
ChildRun runChild(const std::vector<std::string>& argv, std::map<std::string, std::string> env,
                  bool quiet) {
    const fs::path report =
        fs::temp_directory_path() / ("quelbo-bench-" + std::to_string(getpid()));
    fs::remove(report);
    env["QUELBO_BENCH_REPORT"] = report.string();

    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (!env.contains(name) && name != "QUELBO_BENCH_START_NS") {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : env) {
        if (!value.empty()) {
            entries.push_back(name + "=" + value);
        }
    }
    // Filled in by the child without allocating: twenty digits, zero-padded.
    entries.push_back("QUELBO_BENCH_START_NS=00000000000000000000");
    std::vector<char*> envp;
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    char* startDigits = envp[envp.size() - 2] + std::strlen("QUELBO_BENCH_START_NS=");
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args) {
        argp.push_back(arg.data());
    }
    argp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long nanoseconds =
            static_cast<unsigned long long>(now.tv_sec) * 1000000000ULL +
            static_cast<unsigned long long>(now.tv_nsec);
        for (int digit = 19; digit >= 0; --digit) {
            startDigits[digit] = static_cast<char>('0' + nanoseconds % 10);
            nanoseconds /= 10;
        }
        // A program that never reaches its frame or its end is stopped rather than waited for.
        alarm(120);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    ChildRun result;
    rusage usage{};
    wait4(child, &result.status, 0, &usage);
    result.peakKiB = usage.ru_maxrss;
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    std::ifstream in(report);
    std::string label;
    double value = 0;
    if (in >> label >> value && label == "first-frame-ms") {
        result.firstFrameMs = value;
    }
    fs::remove(report);
    return result;
}

void requireSuccess(const ChildRun& run, const std::string& what) {
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        throw std::runtime_error(what + " did not end normally (status " +
                                 std::to_string(run.status) + ")");
    }
}

// Stores the overview and detailed snapshots of the recorded machine where Quelbo's window
// reads them (XDG_CONFIG_HOME/Quelbo/Quelbo.conf), as after two detections of an earlier run.
void storeSnapshots(const fs::path& configHome, const std::string& machine) {
    test::RecordedMachineRunner runner(test::samplesFolder() / machine);
    StreamDiagnosticLog diagnostics(stderr);
    HardwareInfoService service(windowsBackend(runner), diagnostics);
    SettingsPreferencesStore store(
        QString::fromStdString((configHome / "Quelbo" / "Quelbo.conf").string()));
    store.open();
    for (const ReportProfile profile : {ReportProfile::Overview, ReportProfile::Detailed}) {
        const DetectionProfile request = detectionProfile(profile);
        test::waitFor(service.detect(request));
        const auto snapshot = service.cachedSnapshot(request.snapshotKey);
        if (!snapshot) {
            throw std::runtime_error("no snapshot of " + request.snapshotKey);
        }
        storeSnapshot(store, request.snapshotKey, *snapshot);
    }
}

int startup(const Options& options) {
    const int rounds = std::stoi(options.get("rounds", "11"));
    const std::string machine = options.get("machine", "intel-desktop");
    const fs::path configHome =
        fs::temp_directory_path() / ("quelbo-bench-config-" + std::to_string(getpid()));
    fs::remove_all(configHome);
    storeSnapshots(configHome, machine);

    const std::map<std::string, std::string> common = {{"QT_QPA_PLATFORM", "offscreen"}};
    auto bareEnv = common;
    // The window opens on its first tab, the overview; the detail tab is selected before the
    // first frame, as if the user clicked it at once, so that the frame counted shows the
    // stored detailed snapshot (with the overview page built as well).
    auto overviewEnv = common;
    overviewEnv["LD_PRELOAD"] = options.get("preload");
    overviewEnv["XDG_CONFIG_HOME"] = configHome.string();
    overviewEnv["PATH"] = options.get("stand-in-folder") + ":" + std::getenv("PATH");
    overviewEnv["QUELBO_SAMPLE_MACHINE"] = machine;
    overviewEnv["QUELBO_BENCH_READY"] = "overviewPage/cardsView";
    auto detailEnv = overviewEnv;
    detailEnv["QUELBO_BENCH_TAB"] = "tabBar:1";
    detailEnv["QUELBO_BENCH_READY"] = "detailPage/cardsView";

    struct Series {
        const char* name;
        std::map<std::string, std::string> env;
        std::vector<double> wallMs, cpuMs;
    };
    std::vector<Series> series = {{"bare Qt window", bareEnv, {}, {}},
                                  {"Quelbo, detail tab", detailEnv, {}, {}},
                                  {"Quelbo, overview tab", overviewEnv, {}, {}},
                                  {"bare + 2 Chinese labels", bareEnv, {}, {}}};
    // One round first that is not counted: it fills the font and file caches for all.
    for (int round = 0; round <= rounds; ++round) {
        for (Series& s : series) {
            std::vector<std::string> command = {options.get("quelbo")};
            if (&s == &series.front()) {
                command = {options.get("bare")};
            } else if (&s == &series.back()) {
                command = {options.get("bare"), "--text"};
            }
            const ChildRun run = runChild(command, s.env, true);
            requireSuccess(run, s.name);
            if (!run.firstFrameMs) {
                throw std::runtime_error(std::string(s.name) + " painted no frame that counts");
            }
            if (round > 0) {
                s.wallMs.push_back(*run.firstFrameMs);
                s.cpuMs.push_back(run.cpuMs);
            }
        }
    }
    fs::remove_all(configHome);
    std::printf("start-up to the first frame showing the stored snapshots of %s, offscreen, "
                "median of %d:\n",
                machine.c_str(), rounds);
    const double bareWall = median(series[0].wallMs), bareCpu = median(series[0].cpuMs);
    for (const Series& s : series) {
        const double wall = median(s.wallMs), cpu = median(s.cpuMs);
        std::printf("  %-24s %6.1f ms (ratio %.2f), processor time %4.0f ms (ratio %.2f)\n", s.name,
                    wall, wall / bareWall, cpu, cpu / bareCpu);
    }
    std::printf("start-up ratio, detail tab: %.2f (target <= 2)\n",
                median(series[1].wallMs) / bareWall);
    return 0;
}

int memory(const Options& options) {
    const int rounds = std::stoi(options.get("rounds", "5"));
    const std::string machine = options.get("machine", "intel-desktop");
    std::map<std::string, std::string> reportEnv = {
        {"PATH", options.get("stand-in-folder") + ":" + std::getenv("PATH")},
        {"QUELBO_SAMPLE_MACHINE", machine}};
    const std::map<std::string, std::string> bareEnv = {{"QT_QPA_PLATFORM", "offscreen"}};
    std::vector<double> bare, report;
    for (int round = 0; round < rounds; ++round) {
        const ChildRun b = runChild({options.get("bare")}, bareEnv, true);
        const ChildRun r = runChild({options.get("report"), "--all"}, reportEnv, true);
        requireSuccess(b, "the bare Qt program");
        requireSuccess(r, "quelbo-report --all");
        bare.push_back(static_cast<double>(b.peakKiB));
        report.push_back(static_cast<double>(r.peakKiB));
    }
    const double b = median(bare), r = median(report);
    std::printf("peak resident memory (median of %d): bare Qt window %.1f MiB, quelbo-report "
                "--all on %s %.1f MiB\n",
                rounds, b / 1024, machine.c_str(), r / 1024);
    std::printf("memory ratio: %.2f (target <= 2)\n", r / b);
    return 0;
}

// The program's own operations, or the same without the shared runs: every machine-wide query
// and every device asked on its own, as before the joined and batched runs, for the side-by-side
// figures.
CategoryOperations operationsOf(bool shared) {
    CategoryOperations operations = windowsCategoryOperations();
    if (!shared) {
        operations.startSharedQueries = nullptr;
    }
    return operations;
}

// The first three fields of /proc/loadavg (1, 5 and 15 minutes): the figures below are timed on
// a machine that other builds may share.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(in >> one >> five >> fifteen)) {
        return "unknown";
    }
    return one + " " + five + " " + fifteen;
}

int concurrency(const Options& options) {
    const int rounds = std::stoi(options.get("rounds", "5"));
    const int delayMs = std::stoi(options.get("delay-ms", "500"));
    const std::string machine = options.get("machine", "intel-desktop");
    const DetectionProfile request = detectionProfile(ReportProfile::Detailed);

    qputenv("PATH",
            QByteArray::fromStdString(options.get("stand-in-folder") + ":" + std::getenv("PATH")));
    qputenv("QUELBO_SAMPLE_MACHINE", QByteArray::fromStdString(machine));
    qputenv("QUELBO_STANDIN_DELAY_MS", QByteArray::number(delayMs));
    QtProcessRunner processes;
    StreamDiagnosticLog diagnostics(stderr);

    // Side by side: one run per query first, then the shared runs, rounds interleaved.
    struct Path {
        const char* name;
        bool shared;
        std::size_t runs = 0;
        int chain = 0;
        std::vector<double> seconds;
    };
    Path paths[] = {{"one run per query and device", false, 0, 0, {}},
                    {"joined and batched", true, 0, 0, {}}};
    std::vector<std::unique_ptr<HardwareInfoService>> services;
    for (Path& path : paths) {
        // The critical path: the runs answered in rounds, each round all the runs that wait.
        const auto tally = test::tallyDetection(test::samplesFolder() / machine, request.categories,
                                                request.overview, operationsOf(path.shared));
        path.runs = tally.runs.size();
        path.chain = tally.rounds;
        services.push_back(std::make_unique<HardwareInfoService>(
            withPowerShell(operationsOf(path.shared), processes), diagnostics));
    }
    const std::string loadBefore = loadAverage();
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < std::size(paths); ++i) {
            HardwareInfoService& service = *services[i];
            service.forget(request.snapshotKey);
            const auto start = std::chrono::steady_clock::now();
            test::waitFor(service.detect(request));
            paths[i].seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!service.cachedSnapshot(request.snapshotKey)) {
                throw std::runtime_error("the detection produced no snapshot");
            }
        }
    }
    std::printf("load average before %s, after %s\n", loadBefore.c_str(), loadAverage().c_str());
    for (const Path& path : paths) {
        std::printf("detailed detection of %s, %s: %zu runs, critical path %d runs one after "
                    "another; with %d ms per run: critical path %.2f s, measured %.2f s (median "
                    "of %d)\n",
                    machine.c_str(), path.name, path.runs, path.chain, delayMs,
                    path.chain * delayMs / 1000.0, median(path.seconds), rounds);
    }
    const Path& shared = paths[1];
    std::printf("concurrency ratio: %.3f (target <= 1.15)\n",
                median(shared.seconds) / (shared.chain * delayMs / 1000.0));
    std::printf("joined and batched / one run per query and device: %.3f (target <= 0.45)\n",
                median(shared.seconds) / median(paths[0].seconds));
    return 0;
}

// "runs (chain)" of a detection: its runs and the longest chain one category awaits.
std::string runsAndChain(const test::DetectionTally& tally) {
    return std::to_string(tally.runs.size()) + " (" + std::to_string(tally.rounds - 1) + ")";
}

int processes(const Options&) {
    const std::vector<std::string> machines = test::recordedMachineNames();
    for (const bool shared : {true, false}) {
        std::printf("%s\n\n| machine | overview | detailed | all |\n|---|---|---|---|\n",
                    shared ? "Joined and batched:" : "\nOne run per query and device:");
        for (const std::string& machine : machines) {
            const fs::path folder = test::samplesFolder() / machine;
            std::printf("| %s", machine.c_str());
            for (const ReportProfile profile :
                 {ReportProfile::Overview, ReportProfile::Detailed, ReportProfile::All}) {
                const DetectionProfile request = detectionProfile(profile);
                const auto tally = test::tallyDetection(folder, request.categories,
                                                        request.overview, operationsOf(shared));
                std::printf(" | %s", runsAndChain(tally).c_str());
            }
            std::printf(" |\n");
        }
    }
    // Per category, alone: the runs beyond the inventory's one, on each pass.
    for (const bool overview : {true, false}) {
        std::printf("\n%s pass, per category:\n\n| category |", overview ? "Overview" : "Detailed");
        for (const std::string& machine : machines) {
            std::printf(" %s |", machine.c_str());
        }
        std::printf("\n|---|");
        for (std::size_t i = 0; i < machines.size(); ++i) {
            std::printf("---|");
        }
        std::printf("\n");
        const auto& categories =
            overview ? overviewCategories() : expandCategories({InfoCategory::ALL});
        for (const InfoCategory category : categories) {
            std::printf("| %s |", std::string(categoryKey(category)).c_str());
            for (const std::string& machine : machines) {
                const auto tally =
                    test::tallyDetection(test::samplesFolder() / machine, {category}, overview);
                std::printf(" %zu (%d) |", tally.runs.size() - 1, tally.rounds - 1);
            }
            std::printf("\n");
        }
    }
    return 0;
}

// The form before one process per detection: every script in a PowerShell process of its own,
// passed on the command line.
class OneProcessPerScript final : public PowerShellRunner {
public:
    explicit OneProcessPerScript(ProcessRunner& processes)
        : PowerShellRunner(processes), processes_(processes) {}

    QCoro::Task<RunResult> run(std::string script) override {
        QStringList arguments;
        arguments << QStringLiteral("-Command") << QString::fromStdString(script);
        const ProcessResult process =
            co_await processes_.run(QStringLiteral("powershell"), arguments, kPowerShellTimeLimit);
        co_return decodedRun(process.exitCode, process.standardOutput, process.standardError,
                             process.timedOut);
    }

private:
    ProcessRunner& processes_;
};

struct ClockedDetection {
    double seconds = 0;
    int starts = 0;
    std::size_t scripts = 0;
    Json snapshot;
};

ClockedDetection detectOnClock(const std::string& machine, bool oneProcess) {
    using namespace std::chrono_literals;
    test::ManualClock clock;
    test::RecordedMachineRunner runner(test::samplesFolder() / machine, clock, 100ms, {}, 1s);
    CategoryOperations operations = windowsCategoryOperations();
    operations.createContext = [&runner, oneProcess](bool overview, DiagnosticLog& diagnostics) {
        std::unique_ptr<PowerShellRunner> powerShell =
            oneProcess ? std::make_unique<PowerShellRunner>(runner)
                       : std::make_unique<OneProcessPerScript>(runner);
        return std::shared_ptr<DetectionContext>(
            std::make_shared<WindowsProbe>(overview, std::move(powerShell), diagnostics));
    };
    StreamDiagnosticLog diagnostics(stderr);
    HardwareInfoService service(std::move(operations), diagnostics, clock);
    const DetectionProfile request = detectionProfile(ReportProfile::Detailed);
    ClockedDetection timed;
    timed.seconds =
        std::chrono::duration<double>(test::detectOnManualClock(service, clock, request, 10ms))
            .count();
    timed.starts = oneProcess ? runner.starts() : static_cast<int>(runner.runs().size());
    timed.scripts = runner.runs().size();
    if (const auto snapshot = service.cachedSnapshot(request.snapshotKey)) {
        timed.snapshot = snapshot->toJson();
    }
    return timed;
}

int sessions(const Options&) {
    std::printf("| machine | one process per script | one process per detection | ratio |\n"
                "|---|---|---|---|\n");
    std::vector<double> ratios;
    for (const std::string& machine : test::recordedMachineNames()) {
        const ClockedDetection before = detectOnClock(machine, false);
        const ClockedDetection after = detectOnClock(machine, true);
        if (before.snapshot != after.snapshot || after.snapshot.is_null()) {
            throw std::runtime_error(machine + ": the two forms detected different snapshots");
        }
        ratios.push_back(after.seconds / before.seconds);
        std::printf("| %s | %.2f s (%d starts, %zu scripts) | %.2f s (%d start, %zu scripts) | "
                    "%.3f |\n",
                    machine.c_str(), before.seconds, before.starts, before.scripts, after.seconds,
                    after.starts, after.scripts, ratios.back());
    }
    std::printf("one process per detection / one per script, median: %.3f\n", median(ratios));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Options options;
    if (argc > 1) {
        options.command = argv[1];
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name.starts_with("--")) {
            name.erase(0, 2);
        }
        options.values[name] = argv[i + 1];
    }
    try {
        if (options.command == "startup") {
            return startup(options);
        }
        if (options.command == "memory") {
            return memory(options);
        }
        if (options.command == "store-snapshots") {
            // For looking at the start-up by hand: XDG_CONFIG_HOME=<folder> quelbo
            storeSnapshots(options.get("config-home"), options.get("machine", "intel-desktop"));
            return 0;
        }
        if (options.command == "processes") {
            return processes(options);
        }
        if (options.command == "concurrency") {
            return concurrency(options);
        }
        if (options.command == "sessions") {
            return sessions(options);
        }
        std::fprintf(stderr, "usage: process_bench startup|memory|processes|concurrency|sessions "
                             "--name value ...\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "process_bench: %s\n", error.what());
        return 1;
    }
}
