// Parsing both ID lists happens for every detection, so it is measured against the cheapest
// possible pass over the same bytes: counting line feeds with memchr. The parse should stay
// within a small multiple of that floor.

#include "knowledge/id_lists.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

std::size_t countLines(std::string_view text) {
    std::size_t lines = 0;
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (const void* feed =
               std::memchr(position, '\n', static_cast<std::size_t>(end - position))) {
        ++lines;
        position = static_cast<const char*>(feed) + 1;
    }
    return lines;
}

void BM_LineScanFloor(benchmark::State& state) {
    for (auto _ : state) {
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
        quelbo::IdLists lists = quelbo::loadIdLists();
        benchmark::DoNotOptimize(lists);
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) *
        static_cast<std::int64_t>(quelbo::pciIdListText().size() + quelbo::usbIdListText().size()));
}
BENCHMARK(BM_ParseBothLists);

// Mean wall time of one call, over enough rounds to last about half a second.
template <typename F> double meanSeconds(F&& work) {
    using Clock = std::chrono::steady_clock;
    int rounds = 0;
    const auto start = Clock::now();
    auto now = start;
    do {
        work();
        ++rounds;
        now = Clock::now();
    } while (now - start < std::chrono::milliseconds(500));
    return std::chrono::duration<double>(now - start).count() / rounds;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratio, measured once more side by side so that it is printed as one figure.
    const double floor = meanSeconds([] {
        benchmark::DoNotOptimize(countLines(quelbo::pciIdListText()));
        benchmark::DoNotOptimize(countLines(quelbo::usbIdListText()));
    });
    const double parse = meanSeconds([] {
        quelbo::IdLists lists = quelbo::loadIdLists();
        benchmark::DoNotOptimize(lists);
    });
    std::printf("line scan floor: %.3f ms, parse of both lists: %.3f ms, ratio: %.2f (aim: <= 8)\n",
                floor * 1e3, parse * 1e3, parse / floor);
    return 0;
}
