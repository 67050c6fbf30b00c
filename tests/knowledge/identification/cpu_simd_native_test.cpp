#include "knowledge/identification/cpu_identification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace quelbo {
namespace {

// The flags of the first processor in /proc/cpuinfo, or nothing when the file is absent.
std::set<std::string> kernelCpuFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            std::istringstream words(line.substr(line.find(':') + 1));
            std::set<std::string> flags;
            for (std::string flag; words >> flag;) {
                flags.insert(flag);
            }
            return flags;
        }
    }
    return {};
}

// The real instruction on the real processor agrees with what the kernel read from it. Every
// feature the kernel lists must be detected. The converse is not required: a kernel may hide
// features, and a virtual machine restored from a snapshot keeps the flags its kernel read on
// the host it booted on (one such machine lists no "sse4a" while CPUID reports it).
TEST(DetectSimdFeatures, FindsTheKernelsFlagsOnThisProcessor) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "not an x86 processor";
#endif
    const std::set<std::string> flags = kernelCpuFlags();
    if (flags.empty()) {
        GTEST_SKIP() << "no /proc/cpuinfo with processor flags here";
    }
    const std::pair<const char*, const char*> features[] = {
        {"pni", "SSE3"},    {"ssse3", "SSSE3"}, {"sse4_1", "SSE4.1"}, {"sse4_2", "SSE4.2"},
        {"sse4a", "SSE4a"}, {"avx", "AVX"},     {"avx2", "AVX2"},
    };
    const std::string detected = detectSimdFeatures(nativeCpuid());
    std::string remaining = detected + ", ";
    for (const auto& [flag, name] : features) {
        const std::string item = std::string(name) + ", ";
        const auto found = remaining.find(item);
        if (flags.contains(flag)) {
            EXPECT_EQ(found, 0u) << name << " is listed by the kernel; detected: " << detected;
        }
        // Whatever was detected must stand in table order.
        if (found == 0) {
            remaining.erase(0, item.size());
        }
    }
    if (detected != "Unknown") {
        EXPECT_EQ(remaining, "") << "detected: " << detected;
    }
}

} // namespace
} // namespace quelbo
