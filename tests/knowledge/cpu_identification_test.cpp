#include "knowledge/cpu_identification.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quelbo {
namespace {

TEST(CpuCodenameTable, HoldsTheRowsInTheirOrder) {
    const auto table = cpuCodenameTable();
    ASSERT_EQ(table.size(), 96u);
    EXPECT_EQ(table.front().codename, "Arrow Lake-S");
    EXPECT_EQ(table.front().signature, "Family 6 Model 198 Stepping 2");
    EXPECT_EQ(table[48].codename, "Haswell-ULT");
    EXPECT_EQ(table[48].marker, "U");
    EXPECT_EQ(table[71].marker, " R10");
    EXPECT_EQ(table.back().codename, "Strix Point");
    EXPECT_EQ(table.back().signature, "Family 26 Model 36 Stepping 0");
}

// Signatures are found by substring search, so one signature inside a longer one
// ("... Stepping 1" in "... Stepping 12") would let a row steal another row's processors.
TEST(CpuCodenameTable, NoSignatureIsFoundInsideAnother) {
    const auto table = cpuCodenameTable();
    for (const auto& outer : table) {
        for (const auto& inner : table) {
            if (inner.signature != outer.signature) {
                EXPECT_EQ(outer.signature.find(inner.signature), std::string_view::npos)
                    << inner.signature << " inside " << outer.signature;
            }
        }
    }
}

struct CodenameCase {
    const char* caption;
    const char* name;
    const char* codename;
};

TEST(IdentifyCpuCodename, NamesRealProcessors) {
    const CodenameCase cases[] = {
        // Kaby Lake refresh shares its signature with Coffee Lake U.
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz",
         "Kaby Lake-R"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i5-8350U CPU @ 1.70GHz",
         "Kaby Lake-R"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz",
         "Coffee Lake-S"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i5-8259U CPU @ 2.30GHz",
         "Coffee Lake-S"},
        // Single-letter markers tried in order on one signature.
        {"Intel64 Family 6 Model 170 Stepping 4", "Intel(R) Core(TM) Ultra 7 155H",
         "Meteor Lake-H"},
        {"Intel64 Family 6 Model 170 Stepping 4", "Intel(R) Core(TM) Ultra 5 125U",
         "Meteor Lake-U"},
        // The clock after "@" is not searched: "GHz" holds an "H".
        {"Intel64 Family 6 Model 170 Stepping 4", "Intel(R) Core(TM) Ultra 5 125U @ 3.60GHz",
         "Meteor Lake-U"},
        // Haswell U and Y parts: the "U" of the word "CPU" must not make every part a U part.
        {"Intel64 Family 6 Model 69 Stepping 1", "Intel(R) Core(TM) i5-4300U CPU @ 1.90GHz",
         "Haswell-ULT"},
        {"Intel64 Family 6 Model 69 Stepping 1", "Intel(R) Core(TM) i5-4210Y CPU @ 1.50GHz",
         "Haswell-ULX"},
        {"Intel64 Family 6 Model 69 Stepping 1", "Intel(R) Core(TM) i3-4030Y CPU", "Haswell-ULX"},
        {"Intel64 Family 6 Model 69 Stepping 1", "Intel(R) Pentium(R) CPU 3560Y @ 1.20GHz",
         "Haswell-ULX"},
        {"Intel64 Family 6 Model 69 Stepping 1", "Intel(R) Celeron(R) CPU 2955U @ 1.40GHz",
         "Haswell-ULT"},
        // AMD markers, some starting with a blank; names padded as Windows pads them.
        {"AMD64 Family 23 Model 24 Stepping 1", "AMD Ryzen 3 3200U with Radeon Vega Mobile Gfx  ",
         "Dali"},
        {"AMD64 Family 23 Model 24 Stepping 1", "AMD Ryzen 5 3500U with Radeon Vega Mobile Gfx  ",
         "Picasso"},
        {"AMD64 Family 23 Model 24 Stepping 1", "AMD Ryzen Embedded R2544 with Radeon Vega Gfx   ",
         "River Hawk"},
        {"AMD64 Family 23 Model 8 Stepping 2", "AMD Ryzen 7 2700X Eight-Core Processor         ",
         "Pinnacle Ridge"},
        {"AMD64 Family 26 Model 36 Stepping 0", "AMD Ryzen AI 9 HX 370 w/ Radeon 890M           ",
         "Strix Point"},
        // A marker that is not a single letter is searched as it is.
        {"Intel64 Family 6 Model 62 Stepping 7", "Intel(R) Xeon(R) CPU E5-2697 v2 @ 2.70GHz",
         "Ivy Bridge-E"},
        {"Intel64 Family 6 Model 62 Stepping 7", "Intel(R) Core(TM) i7-4930K CPU @ 3.40GHz",
         "Unknown"},
        {"Intel64 Family 6 Model 158 Stepping 10", "Intel(R) Core(TM) i5-8300H CPU @ 2.30GHz",
         "Coffee Lake-S"},
        {"Intel64 Family 6 Model 30 Stepping 5", "Intel(R) Core(TM) i7 CPU         870  @ 2.93GHz",
         "Lynnfield"},
        // Nothing fits.
        {"x86 Family 6 Model 23 Stepping 6", "Intel(R) Pentium(R) III processor", "Unknown"},
        {"", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", "Unknown"},
        // A row without a marker needs no name.
        {"AMD64 Family 25 Model 97 Stepping 2", "", "Raphael"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(identifyCpuCodename(c.name, c.caption), c.codename)
            << c.caption << " / \"" << c.name << "\"";
    }
}

// Answers each leaf with stored registers, but only for subleaf 0 (leaf 7 reports other data
// under other subleaves); every other query gets zeros.
class StoredCpuid final : public CpuidSource {
public:
    explicit StoredCpuid(std::map<std::uint32_t, CpuidRegisters> leaves)
        : leaves_(std::move(leaves)) {}

    CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t subleaf) const override {
        const auto found = leaves_.find(leaf);
        if (subleaf != 0 || found == leaves_.end()) {
            return {};
        }
        return found->second;
    }

private:
    std::map<std::uint32_t, CpuidRegisters> leaves_;
};

// The registers that carry no feature are all ones, so a feature read from the wrong register
// shows up.
StoredCpuid cpuidWith(std::uint32_t leaf1Ecx, std::uint32_t leaf7Ebx, std::uint32_t extendedEcx) {
    constexpr std::uint32_t kNoise = 0xFFFFFFFFu;
    return StoredCpuid({{0x1, {kNoise, kNoise, leaf1Ecx, kNoise}},
                        {0x7, {kNoise, leaf7Ebx, kNoise, kNoise}},
                        {0x80000001, {kNoise, kNoise, extendedEcx, kNoise}}});
}

TEST(DetectSimdFeatures, ReadsEachFeatureFromItsBit) {
    struct Case {
        std::uint32_t leaf1Ecx;
        std::uint32_t leaf7Ebx;
        std::uint32_t extendedEcx;
        const char* features;
    };
    const Case cases[] = {
        {1u << 0, 0, 0, "SSE3"},
        {1u << 9, 0, 0, "SSSE3"},
        {1u << 19, 0, 0, "SSE4.1"},
        {1u << 20, 0, 0, "SSE4.2"},
        {0, 0, 1u << 6, "SSE4a"},
        {1u << 28, 0, 0, "AVX"},
        {0, 1u << 5, 0, "AVX2"},
        // Everything but SSE4a, as on a modern Intel processor; the list keeps table order.
        {(1u << 0) | (1u << 9) | (1u << 19) | (1u << 20) | (1u << 28), 1u << 5, 0,
         "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2"},
        // Neighbouring bits alone report nothing.
        {~((1u << 0) | (1u << 9) | (1u << 19) | (1u << 20) | (1u << 28)), ~(1u << 5), ~(1u << 6),
         "Unknown"},
        {0, 0, 0, "Unknown"},
    };
    for (const auto& c : cases) {
        const StoredCpuid cpuid = cpuidWith(c.leaf1Ecx, c.leaf7Ebx, c.extendedEcx);
        EXPECT_EQ(detectSimdFeatures(cpuid), c.features)
            << std::hex << c.leaf1Ecx << " " << c.leaf7Ebx << " " << c.extendedEcx;
    }
}

} // namespace
} // namespace quelbo
