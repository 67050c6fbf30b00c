#include "knowledge/identification/cpu_identification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace quelbo {
namespace {

// A row can only be reached when no earlier row catches all of its processors: one on the same
// signature without a marker, or with a marker found inside this row's ("H" before "HX").
TEST(CpuCodenameTable, EveryRowCanBeReached) {
    const auto table = cpuCodenameTable();
    ASSERT_FALSE(table.empty());
    const std::regex signatureForm(
        "Family [1-9][0-9]* Model (0|[1-9][0-9]*) Stepping (0|[1-9][0-9]*)");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        EXPECT_FALSE(row.codename.empty()) << row.signature;
        EXPECT_TRUE(std::regex_match(std::string(row.signature), signatureForm)) << row.signature;
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            const auto& before = table[earlier];
            if (before.signature == row.signature) {
                EXPECT_EQ(row.marker.find(before.marker), std::string_view::npos)
                    << row.codename << " (" << row.signature << ", \"" << row.marker
                    << "\") is hidden by " << before.codename << " (\"" << before.marker << "\")";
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
        // Kaby Lake refresh shares its signature with the Coffee Lake U parts; among those
        // only the i5-8257U and i7-8557U end in 7U like the refresh's Pentium 4417U.
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz",
         "Kaby Lake-R"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz",
         "Kaby Lake-R"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Pentium(R) Gold 4417U CPU @ 2.30GHz",
         "Kaby Lake-R"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i5-8259U CPU @ 2.30GHz",
         "Coffee Lake-U"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i7-8557U CPU @ 1.70GHz",
         "Coffee Lake-U"},
        {"Intel64 Family 6 Model 142 Stepping 10", "Intel(R) Core(TM) i5-8257U CPU @ 1.40GHz",
         "Coffee Lake-U"},
        // Single-letter markers tried in order on one signature.
        {"Intel64 Family 6 Model 170 Stepping 4", "Intel(R) Core(TM) Ultra 7 155H",
         "Meteor Lake-H"},
        {"Intel64 Family 6 Model 170 Stepping 4", "Intel(R) Core(TM) Ultra 5 125U",
         "Meteor Lake-U"},
        // The clock after "@" is not searched: "GHz" holds an "H".
        {"Intel64 Family 6 Model 170 Stepping 4", "Intel(R) Core(TM) Ultra 5 125U @ 3.60GHz",
         "Meteor Lake-U"},
        {"Intel64 Family 6 Model 158 Stepping 10", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
         "Coffee Lake-S"},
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
        // Laptop parts on desktop dies, and "HX" tried before "H".
        {"Intel64 Family 6 Model 158 Stepping 10", "Intel(R) Core(TM) i5-8300H CPU @ 2.30GHz",
         "Coffee Lake-H"},
        {"Intel64 Family 6 Model 151 Stepping 2", "12th Gen Intel(R) Core(TM) i7-12800HX",
         "Alder Lake-HX"},
        {"Intel64 Family 6 Model 154 Stepping 3", "12th Gen Intel(R) Core(TM) i7-1260P",
         "Alder Lake-P"},
        {"Intel64 Family 6 Model 154 Stepping 4", "Intel(R) Pentium(R) Gold 8505", "Alder Lake-U"},
        // HEDT and server dies.
        {"Intel64 Family 6 Model 62 Stepping 4", "Intel(R) Core(TM) i7-4930K CPU @ 3.40GHz",
         "Ivy Bridge-E"},
        {"Intel64 Family 6 Model 62 Stepping 4", "Intel(R) Xeon(R) CPU E5-2697 v2 @ 2.70GHz",
         "Ivy Bridge-EP"},
        {"Intel64 Family 6 Model 62 Stepping 7", "Intel(R) Core(TM) i7-4930K CPU @ 3.40GHz",
         "Unknown"},
        {"Intel64 Family 6 Model 26 Stepping 5", "Intel(R) Core(TM) i7 CPU         950  @ 3.07GHz",
         "Bloomfield"},
        {"Intel64 Family 6 Model 30 Stepping 5", "Intel(R) Core(TM) i7 CPU         870  @ 2.93GHz",
         "Lynnfield"},
        // AMD markers, some starting with a blank; names padded as Windows pads them.
        {"AMD64 Family 23 Model 24 Stepping 1", "AMD Ryzen 3 3200U with Radeon Vega Mobile Gfx  ",
         "Dali"},
        {"AMD64 Family 23 Model 24 Stepping 1", "AMD Ryzen 5 3500U with Radeon Vega Mobile Gfx  ",
         "Picasso"},
        {"AMD64 Family 23 Model 24 Stepping 1", "AMD Ryzen Embedded R2544 with Radeon Vega Gfx   ",
         "River Hawk"},
        {"AMD64 Family 23 Model 32 Stepping 1", "AMD Ryzen Embedded R1505G with Radeon Vega Gfx  ",
         "Banded Kestrel"},
        {"AMD64 Family 23 Model 32 Stepping 1", "AMD 3020e with Radeon Graphics                 ",
         "Dali"},
        {"AMD64 Family 23 Model 96 Stepping 1", "AMD Ryzen 5 4600H with Radeon Graphics         ",
         "Renoir"},
        {"AMD64 Family 25 Model 97 Stepping 2", "AMD Ryzen 9 7945HX with Radeon Graphics        ",
         "Dragon Range"},
        {"AMD64 Family 26 Model 36 Stepping 0", "AMD Ryzen AI 9 HX 370 w/ Radeon 890M           ",
         "Strix Point"},
        // The stepping is a whole number: Stepping 12 is not Stepping 1, while a registry
        // identifier may go on after it.
        {"AMD64 Family 16 Model 2 Stepping 12", "Quad-Core AMD Opteron(tm) Processor 2350",
         "Unknown"},
        {"AMD64 Family 16 Model 2 Stepping 1", "Quad-Core AMD Opteron(tm) Processor 2350",
         "Barcelona"},
        {"Intel64 Family 6 Model 158 Stepping 10, GenuineIntel", "Intel(R) Core(TM) i7-8700",
         "Coffee Lake-S"},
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

struct ExpectedCodename {
    int line = 0;
    std::string caption;
    std::string name;
    std::string codename;
};

// Tab-separated rows of caption, name, expected codename and a note; "#" starts a comment
// line, and the first other line is the column header. Names keep their blanks.
std::vector<ExpectedCodename> readExpectedCodenames(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::vector<ExpectedCodename> rows;
    std::string line;
    bool header = true;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos;
             tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        if (fields.size() != 4 || fields[2].empty()) {
            ADD_FAILURE() << path << ":" << number << ": not caption, name, codename, note";
            continue;
        }
        rows.push_back({number, fields[0], fields[1], fields[2]});
    }
    return rows;
}

// 523 processors from two public collections, each with the codename its documentation gives;
// the count guards against rows lost to a broken line.
TEST(IdentifyCpuCodename, NamesEveryProcessorOfThePublicCollections) {
    const auto rows = readExpectedCodenames(QUELBO_CPU_CODENAMES_EXPECTED);
    ASSERT_EQ(rows.size(), 523u);
    for (const auto& row : rows) {
        EXPECT_EQ(identifyCpuCodename(row.name, row.caption), row.codename)
            << "line " << row.line << ": " << row.caption << " / \"" << row.name << "\"";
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
