/*
 * Holds two constant tables, one for AMD and one for Intel, that turn the leading characters of a
 * display adapter's device part into a codename and an integrated or discrete kind. The tables are
 * private to this file and reach callers only as read-only spans from the two functions at the
 * end. No matching happens here: a caller walks a span from the front and takes the first rule
 * that fits, so row order is part of the data. Nothing is built at run time or changed afterwards,
 * so no set-up call is needed.
 */
#include "knowledge/gpu_identifier.h"

namespace quelbo {

namespace {
// Prefixes of the device part, tried in order: where a longer prefix extends a shorter one, the
// longer one stands first.
constexpr GpuPrefixRule kAmdRules[] = {
    {{"15D8"}, "Picasso", GpuKind::Integrated},
    {{"15DD"}, "Raven Ridge", GpuKind::Integrated},
    {{"15E7"}, "Barcelo", GpuKind::Integrated},
    {{"1636"}, "Renoir", GpuKind::Integrated},
    {{"1638"}, "Cezanne", GpuKind::Integrated},
    {{"164C"}, "Lucienne", GpuKind::Integrated},
    {{"164E"}, "Raphael", GpuKind::Integrated},
    {{"1681"}, "Rembrandt", GpuKind::Integrated},
    {{"15BF", "15C8", "1900"}, "Phoenix", GpuKind::Integrated},
    {{"94C"}, "RV610", GpuKind::Discrete},
    {{"958"}, "RV630", GpuKind::Discrete},
    {{"940"}, "R600", GpuKind::Discrete},
    {{"95C"}, "RV620", GpuKind::Discrete},
    {{"959"}, "RV635", GpuKind::Discrete},
    {{"950F"}, "R680", GpuKind::Discrete},
    {{"950", "951"}, "RV670", GpuKind::Discrete},
    {{"9555", "9557"}, "RV711", GpuKind::Discrete},
    {{"954", "955"}, "RV710", GpuKind::Discrete},
    {{"948", "949"}, "RV730", GpuKind::Discrete},
    {{"9441", "9443"}, "R700", GpuKind::Discrete},
    {{"944", "945", "946A"}, "RV770", GpuKind::Discrete},
    {{"946"}, "RV790", GpuKind::Discrete},
    {{"68C", "68D"}, "Redwood", GpuKind::Discrete},
    {{"68A", "68B"}, "Juniper", GpuKind::Discrete},
    {{"6880"}, "Lexington", GpuKind::Discrete},
    {{"689C", "689D"}, "Hemlock", GpuKind::Discrete},
    {{"688", "689"}, "Cypress", GpuKind::Discrete},
    {{"6750"}, "Onega", GpuKind::Discrete},
    {{"674", "675"}, "Turks", GpuKind::Discrete},
    {{"673"}, "Barts", GpuKind::Discrete},
    {{"671C", "671D"}, "Antilles", GpuKind::Discrete},
    {{"670", "671"}, "Cayman", GpuKind::Discrete},
    {{"68E8", "68E9", "68F"}, "Cedar", GpuKind::Discrete},
    {{"6828", "6829", "682B", "683"}, "Cape Verde", GpuKind::Discrete},
    {{"682"}, "Venus", GpuKind::Discrete},
    {{"679B"}, "Malta", GpuKind::Discrete},
    {{"678", "679"}, "Tahiti", GpuKind::Discrete},
    {{"677"}, "Caicos", GpuKind::Discrete},
    {{"67B9"}, "Vesuvius", GpuKind::Discrete},
    {{"67A", "67B"}, "Hawaii", GpuKind::Discrete},
    {{"6640", "6641", "6647"}, "Saturn", GpuKind::Discrete},
    {{"664", "665"}, "Bonaire", GpuKind::Discrete},
    {{"6810", "6811"}, "Curacao", GpuKind::Discrete},
    {{"680", "681"}, "Pitcairn", GpuKind::Discrete},
    {{"6929", "692B", "692F", "693"}, "Tonga", GpuKind::Discrete},
    {{"6907"}, "Meso", GpuKind::Discrete},
    {{"690"}, "Topaz", GpuKind::Discrete},
    {{"730"}, "Fiji", GpuKind::Discrete},
    {{"6608", "6609", "661", "6631"}, "Oland", GpuKind::Discrete},
    {{"67C", "67D"}, "Ellesmere", GpuKind::Discrete},
    {{"67E", "67F"}, "Baffin", GpuKind::Discrete},
    {{"698", "699"}, "Lexa", GpuKind::Discrete},
    {{"6FDF"}, "Polaris 20", GpuKind::Discrete},
    {{"694"}, "Polaris 22", GpuKind::Discrete},
    {{"686", "687"}, "Vega 10", GpuKind::Discrete},
    {{"69A"}, "Vega 12", GpuKind::Discrete},
    {{"66A"}, "Vega 20", GpuKind::Discrete},
    {{"731"}, "Navi 10", GpuKind::Discrete},
    {{"736"}, "Navi 12", GpuKind::Discrete},
    {{"734"}, "Navi 14", GpuKind::Discrete},
    {{"73A", "73B"}, "Navi 21", GpuKind::Discrete},
    {{"73C", "73D"}, "Navi 22", GpuKind::Discrete},
    {{"73E", "73FF"}, "Navi 23", GpuKind::Discrete},
    {{"742", "743"}, "Navi 24", GpuKind::Discrete},
    {{"744", "745"}, "Navi 31", GpuKind::Discrete},
    {{"746", "747"}, "Navi 32", GpuKind::Discrete},
    {{"748", "749", "73F0"}, "Navi 33", GpuKind::Discrete},
};

// The first rule stands for two generations: the device part's second-to-last character tells
// Ivy Bridge ("5" or "6") from Sandy Bridge. Iron Lake comes last, after every other rule.
constexpr GpuPrefixRule kIntelRules[] = {
    {{"01"}, "Sandy Bridge", GpuKind::Integrated},
    {{"04", "0A", "0C", "0D"}, "Haswell", GpuKind::Integrated},
    {{"0B"}, "Broadwell", GpuKind::Integrated},
    {{"16"}, "Broadwell", GpuKind::Integrated},
    {{"09"}, "Skylake", GpuKind::Integrated},
    {{"19"}, "Skylake", GpuKind::Integrated},
    {{"1A"}, "Apollo Lake", GpuKind::Integrated},
    {{"5A"}, "Apollo Lake", GpuKind::Integrated},
    {{"31"}, "Gemini Lake", GpuKind::Integrated},
    {{"59"}, "Kaby Lake", GpuKind::Integrated},
    {{"87C0"}, "Kaby Lake", GpuKind::Integrated},
    {{"3E"}, "Coffee Lake", GpuKind::Integrated},
    {{"87"}, "Coffee Lake", GpuKind::Integrated},
    {{"9B"}, "Coffee Lake", GpuKind::Integrated},
    {{"8A"}, "Ice Lake", GpuKind::Integrated},
    {{"4E"}, "Jasper Lake", GpuKind::Integrated},
    {{"9A"}, "Tiger Lake", GpuKind::Integrated},
    {{"45"}, "Elkhart Lake", GpuKind::Integrated},
    {{"4C"}, "Rocket Lake", GpuKind::Integrated},
    {{"462"}, "Alder Lake-P", GpuKind::Integrated},
    {{"46A"}, "Alder Lake-P", GpuKind::Integrated},
    {{"46D"}, "Alder Lake-N", GpuKind::Integrated},
    {{"468"}, "Alder Lake-S", GpuKind::Integrated},
    {{"469"}, "Alder Lake-S", GpuKind::Integrated},
    {{"49"}, "DG1", GpuKind::Discrete},
    {{"A78"}, "Raptor Lake-S", GpuKind::Integrated},
    {{"A7"}, "Raptor Lake-P", GpuKind::Integrated},
    {{"56"}, "Alchemist", GpuKind::Discrete},
    {{"7D"}, "Meteor Lake", GpuKind::Integrated},
    {{"0042", "0046"}, "Iron Lake", GpuKind::Integrated},
};
} // namespace

// Rows that overlap must keep their order. Device part "6811" fits both "6811" (Curacao) and "681"
// (Pitcairn), and gets Curacao only because that row stands first; likewise "950F" gives R680
// before "950" can give RV670. Rows without a common prefix can move freely. A near miss has no
// fallback: "73F0" and "73FF" are listed but "73F" is not, so "73F1" fits no rule.
std::span<const GpuPrefixRule> amdGpuPrefixRules() {
    // The span takes its length from the array, so a new row needs no count changed, and it stays
    // valid for the life of the process because the array is static. Slots a row leaves out are
    // empty views, and every text starts with an empty prefix, so a caller has to pass over them
    // or the first row would fit everything.
    return kAmdRules;
}
// The codename of the "01" row is not final: the caller still has to look at the device part's
// second-to-last character, so "0116" stays Sandy Bridge while "0166" is Ivy Bridge. Order matters
// for "87C0" before "87" and "A78" before "A7": "A780" gives Raptor Lake-S, "A7A0" falls through
// to Raptor Lake-P.
std::span<const GpuPrefixRule> intelGpuPrefixRules() {
    // The kind has to be read from the matched row, not assumed from the vendor: "49" and "56" are
    // discrete among otherwise integrated rows.
    return kIntelRules;
}

} // namespace quelbo
