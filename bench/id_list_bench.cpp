// The parse of both ID lists (once per process, on the first name lookup) against the cheapest
// possible pass over the same bytes: counting line feeds with memchr.

#include "knowledge/identification/id_lists.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Counts line feeds, not lines: "a\nb" gives 1 and "a\nb\n" gives 2, since text after the last
// feed adds nothing.
std::size_t countLines(std::string_view text) {
    std::size_t lines = 0;
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (const void* feed =
               std::memchr(position, '\n', static_cast<std::size_t>(end - position))) {
        ++lines;
        // Stepping past the feed keeps memchr from finding it again. When it was the last byte,
        // position equals end, and the next search covers zero bytes and ends the loop.
        position = static_cast<const char*>(feed) + 1;
    }
    return lines;
}

void BM_LineScanFloor(benchmark::State& state) {
    for (auto _ : state) {
        // Without DoNotOptimize the unused count could let the compiler drop the scan.
        benchmark::DoNotOptimize(countLines(quelbo::pciIdListText()));
        benchmark::DoNotOptimize(countLines(quelbo::usbIdListText()));
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) *
        static_cast<std::int64_t>(quelbo::pciIdListText().size() + quelbo::usbIdListText().size()));
}
BENCHMARK(BM_LineScanFloor);

void BM_ParseBothLists(benchmark::State& state) {
    for (auto _ : state) {
        // Both lists are built inside the loop, so destroying them is timed too.
        quelbo::IdList pci = quelbo::parseIdList(quelbo::pciIdListText());
        quelbo::IdList usb = quelbo::parseIdList(quelbo::usbIdListText());
        benchmark::DoNotOptimize(pci);
        benchmark::DoNotOptimize(usb);
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) *
        static_cast<std::int64_t>(quelbo::pciIdListText().size() + quelbo::usbIdListText().size()));
}
BENCHMARK(BM_ParseBothLists);

} // namespace

int main(int argc, char** argv) {
    quelbo::bench::RatioReporter reporter;
    quelbo::bench::runBenchmarks(argc, argv, reporter);
    // These strings must match the function names registered with BENCHMARK above; the reporter
    // needs the finished run first.
    reporter.printRatio("ID-list parse against the line-scan floor", "BM_ParseBothLists",
                        "BM_LineScanFloor", 5);
    return 0;
}
