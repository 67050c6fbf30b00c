#pragma once

// Ratios between benchmarks of one run. Each benchmark runs several times, interleaved with the
// others (--benchmark_repetitions, --benchmark_enable_random_interleaving), so that a change in
// the machine's load falls on all of them alike; the ratio is taken between the medians of
// their CPU times. CPU time rather than wall time, because the machines these run on are shared:
// waiting for a core is not work of the program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quelbo::bench {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                cpuSeconds_[run.run_name.function_name].push_back(
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median CPU seconds of one iteration; 0 when the benchmark did not run.
    double medianSeconds(const std::string& name) const {
        const auto found = cpuSeconds_.find(name);
        if (found == cpuSeconds_.end() || found->second.empty()) {
            return 0;
        }
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    // Prints "what: ratio (target <= aim)" for the two benchmarks' medians.
    void printRatio(const char* what, const std::string& measured, const std::string& baseline,
                    double aim) const {
        const double m = medianSeconds(measured);
        const double b = medianSeconds(baseline);
        if (m <= 0 || b <= 0) {
            return;
        }
        std::printf("%s: %s %.3f ms / %s %.3f ms = %.2f (target <= %g)\n", what, measured.c_str(),
                    m * 1e3, baseline.c_str(), b * 1e3, m / b, aim);
    }

private:
    std::map<std::string, std::vector<double>> cpuSeconds_;
};

// Runs the benchmarks with repetitions and interleaving unless the command line says otherwise,
// reporting through `reporter`.
inline void runBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=9",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.1", "--benchmark_color=false"};
    std::vector<char*> args = {argv[0]};
    for (std::string& option : defaults) {
        args.push_back(option.data());
    }
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]); // later options win
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

} // namespace quelbo::bench
