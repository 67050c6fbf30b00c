/*
 * Tests how a vendor and device ID becomes a manufacturer, codename and device type, and how the
 * primary adapter is chosen from several. Fixed cases and table counts come first. Then the
 * program's own PCI ID list serves as a second source: its adapters are read by a small parser,
 * identified, and the codename is compared with what the listed name says. Wrong names must be
 * absent apart from a few listed exceptions, while a small number of unknown adapters is
 * tolerated. The last test covers the choice of adapter and the diagnostic lines it leaves.
 */
#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"

#include "support/recording_diagnostic_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quelbo {
namespace {

// The device part is read as a number for 10DE: lower-case digits and leading zeros still find
// 1B80. 100001B80 needs more than 32 bits and must stay unknown; cut to its low 32 bits it would
// wrongly become 1B80. The vendor part is matched exactly, so 10de is unknown.
TEST(GpuIdentifierTest, IdentifiesByVendorAndDeviceId) {
    struct Case {
        std::string id;
        std::string manufacturer;
        std::string codename;
        std::string type;
    };
    // A 10DE adapter without a known chip still counts as discrete, whereas an unmatched 8086 or
    // 1002 device has an unknown type as well. Neighbours such as 1002-67B0 and 1002-67B9, or
    // 1002-9554 and 1002-9555, carry different codenames, so a broader prefix must not swallow the
    // more specific one.
    const Case cases[] = {
        {"10DE-1B80", "NVIDIA", "Pascal (GP104)", "独立显卡"},
        {"10DE-2684", "NVIDIA", "Nvidia (AD102)", "独立显卡"},
        {"10DE-0040", "NVIDIA", "Curie (NV40)", "独立显卡"},
        {"10DE-11E0", "NVIDIA", "Kepler (GK106(M))", "独立显卡"},
        {"10DE-1b80", "NVIDIA", "Pascal (GP104)", "独立显卡"},
        {"10DE-000000001B80", "NVIDIA", "Pascal (GP104)", "独立显卡"},
        {"10DE-100001B80", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"10DE-0001", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"10DE-XYZ1", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"10DE", "NVIDIA", "未知 (未知)", "独立显卡"},
        {"8086-3E92", "Intel", "Coffee Lake", "核心显卡"},
        {"8086-0166", "Intel", "Ivy Bridge", "核心显卡"},
        {"8086-0152", "Intel", "Ivy Bridge", "核心显卡"},
        {"8086-0126", "Intel", "Sandy Bridge", "核心显卡"},
        {"8086-0102", "Intel", "Sandy Bridge", "核心显卡"},
        {"8086-0A16", "Intel", "Haswell", "核心显卡"},
        {"8086-87C0", "Intel", "Kaby Lake", "核心显卡"},
        {"8086-8770", "Intel", "Coffee Lake", "核心显卡"},
        {"8086-46A6", "Intel", "Alder Lake-P", "核心显卡"},
        {"8086-A780", "Intel", "Raptor Lake-S", "核心显卡"},
        {"8086-A7A0", "Intel", "Raptor Lake-P", "核心显卡"},
        {"8086-5690", "Intel", "Alchemist", "独立显卡"},
        {"8086-4905", "Intel", "DG1", "独立显卡"},
        {"8086-0046", "Intel", "Iron Lake", "核心显卡"},
        {"8086-0176", "Intel", "Ivy Bridge", "核心显卡"},
        {"8086-9BC5", "Intel", "Comet Lake", "核心显卡"},
        {"8086-3EA0", "Intel", "Whiskey Lake", "核心显卡"},
        {"8086-7D55", "Intel", "Meteor Lake", "核心显卡"},
        {"8086-7D41", "Intel", "Arrow Lake", "核心显卡"},
        {"8086-7DD1", "Intel", "Arrow Lake", "核心显卡"},
        {"8086-64A0", "Intel", "Lunar Lake", "核心显卡"},
        {"8086-B080", "Intel", "Panther Lake", "核心显卡"},
        {"8086-E20B", "Intel", "Battlemage", "独立显卡"},
        {"8086-46D1", "Intel", "Alder Lake-N", "核心显卡"},
        {"8086-46C1", "Intel", "Alder Lake-P", "核心显卡"},
        {"8086-0BE1", "Intel", "Cedarview", "核心显卡"},
        {"8086-1A12", "Intel", "未知", "未知"},
        {"8086-FFFF", "Intel", "未知", "未知"},
        {"1002-15D8", "AMD", "Picasso", "核心显卡"},
        {"1002-1681", "AMD", "Rembrandt", "核心显卡"},
        {"1002-67DF", "AMD", "Ellesmere", "独立显卡"},
        {"1002-67B0", "AMD", "Hawaii", "独立显卡"},
        {"1002-67B9", "AMD", "Vesuvius", "独立显卡"},
        {"1002-67FF", "AMD", "Baffin", "独立显卡"},
        {"1002-9555", "AMD", "RV711", "独立显卡"},
        {"1002-9554", "AMD", "RV710", "独立显卡"},
        {"1002-950F", "AMD", "R680", "独立显卡"},
        {"1002-946A", "AMD", "RV770", "独立显卡"},
        {"1002-73F0", "AMD", "Navi 33", "独立显卡"},
        {"1002-73FF", "AMD", "Navi 23", "独立显卡"},
        {"1002-7550", "AMD", "Navi 48", "独立显卡"},
        {"1002-7590", "AMD", "Navi 44", "独立显卡"},
        {"1002-1901", "AMD", "Phoenix", "核心显卡"},
        {"1002-150E", "AMD", "Strix Point", "核心显卡"},
        {"1002-1114", "AMD", "Krackan Point", "核心显卡"},
        {"1002-13C0", "AMD", "Granite Ridge", "核心显卡"},
        {"10DE-1E82", "NVIDIA", "Nvidia (TU104)", "独立显卡"},
        {"10DE-1F07", "NVIDIA", "Nvidia (TU106)", "独立显卡"},
        {"10DE-2703", "NVIDIA", "Nvidia (AD103)", "独立显卡"},
        {"10DE-2C02", "NVIDIA", "Nvidia (GB203)", "独立显卡"},
        {"1002-0000", "AMD", "未知", "未知"},
        {"1AF4-1050", "未知", "未知", "未知"},
        {"10de-1B80", "未知", "未知", "未知"},
        {"", "未知", "未知", "未知"},
    };
    const GpuIdentifier identifier;
    for (const auto& c : cases) {
        // The whole record is compared, and the expected device ID is the input itself: odd
        // spellings such as 10DE-000000001B80 come back as given, not normalised.
        EXPECT_EQ(identifier.identifyGpu(c.id),
                  (GpuIdentification{c.manufacturer, c.codename, c.id, c.type}))
            << c.id;
    }
}

TEST(GpuIdentifierTest, ResultJsonHasTheRecordKeysInOrder) {
    // Comparing the dumped text rather than single values makes the key order part of the
    // contract.
    const Json json = GpuIdentifier().identifyGpu("10DE-1B80").toJson();
    EXPECT_EQ(json.dump(), "{\"Manufacturer\":\"NVIDIA\",\"Codename\":\"Pascal (GP104)\","
                           "\"Device ID\":\"10DE-1B80\",\"Device Type\":\"独立显卡\"}");
}

TEST(GpuIdentifierTest, NvidiaTablesHoldEachIdOnce) {
    // Listed in the order the tables must be returned, since the loop pairs the two by index. The
    // sizes add up to 745, so adding a row means changing its table's size and both totals.
    const std::pair<std::string_view, std::size_t> sizes[] = {
        {"Curie", 9},    {"Tesla", 244},  {"Fermi", 119}, {"Kepler", 159},
        {"Maxwell", 74}, {"Pascal", 104}, {"Nvidia", 36},
    };
    const auto tables = nvidiaArchitectureTables();
    // This has to stop the test: with more than seven tables the loop would index past the end of
    // sizes.
    ASSERT_EQ(tables.size(), 7u);
    std::set<std::uint32_t> ids;
    std::size_t total = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].architecture, sizes[i].first);
        EXPECT_EQ(tables[i].rows.size(), sizes[i].second) << sizes[i].first;
        for (const NvidiaGpuRow& row : tables[i].rows) {
            // The set drops repeats while total counts rows. Both reaching 745 shows that no
            // device ID occurs twice, within a table or across two of them.
            ids.insert(row.deviceId);
            ++total;
        }
    }
    EXPECT_EQ(total, 745u);
    EXPECT_EQ(ids.size(), 745u);
    EXPECT_EQ(amdGpuPrefixRules().size(), 76u);
    EXPECT_EQ(intelGpuPrefixRules().size(), 38u);
}

// The built-in tables win over the list, and the list only fills gaps. The first word of a listed
// name has to be a chip of a known family to be used.
TEST(GpuIdentifierTest, NamesNvidiaChipsTheTablesLackFromTheIdList) {
    // The layout is that of the PCI ID list: the vendor at the start of a line, its devices
    // indented by one tab, then two blanks before the name.
    const std::string text = "10de  NVIDIA Corporation\n"
                             "\t1b80  GA999 [a wrong name the table overrides]\n"
                             "\t2484  GA104 [GeForce RTX 3070]\n"
                             "\t2d04  GB206 [GeForce RTX 5060 Ti]\n"
                             "\t0141  NV43 [GeForce 6600]\n"
                             "\t0a85  GT200 [GeForce GTX 280]\n"
                             "\t0999  MCP79 [an integrated chipset]\n"
                             "\t0020  NV4 [Riva TNT]\n"
                             "\t1234  Engineering Sample\n"
                             "\t10f7  TU102 High Definition Audio Controller\n";
    const IdList list = parseIdList(text);
    struct Case {
        std::string id;
        std::string withList;
    };
    // 1B80 keeps its table name although the list says GA999. NV43 gives Curie but NV4 gives
    // nothing, so the family is not decided by the letters NV alone. MCP79 and a name without a
    // chip word stay unknown, as does FFFF, which the list lacks.
    const Case cases[] = {
        {"10DE-1B80", "Pascal (GP104)"},
        {"10DE-2484", "Nvidia (GA104)"},
        {"10DE-2D04", "Nvidia (GB206)"},
        {"10DE-0141", "Curie (NV43)"},
        {"10DE-0A85", "Tesla (GT200)"},
        {"10DE-0999", "未知 (未知)"},
        {"10DE-0020", "未知 (未知)"},
        {"10DE-1234", "未知 (未知)"},
        {"10DE-FFFF", "未知 (未知)"},
        // Identification names display adapters only; the list's audio function of a card is
        // never asked about, and its chip word is the card's anyway.
        {"10DE-10F7", "Nvidia (TU102)"},
    };
    const GpuIdentifier identifier;
    for (const auto& c : cases) {
        EXPECT_EQ(identifier.identifyGpu(c.id, &list).codename, c.withList) << c.id;
    }
    // Without the list the same ID has no chip name, which proves that the name above came from
    // the list and not from a table.
    EXPECT_EQ(identifier.identifyGpu("10DE-2484").codename, "未知 (未知)");
    EXPECT_EQ(identifier.identifyGpu("10DE-2484", &list).deviceType, "独立显卡");
}

// ---- The program's PCI ID list against identification ----
//
// Every Intel, AMD and Nvidia display adapter of the list whose name tells its chip or
// generation is identified, and the result is compared with the name. An adapter named as
// another chip or generation is a fault; an adapter left unknown is counted.

struct ListedDevice {
    std::string id; // VVVV-DDDD
    std::string name;
};

// Takes the vendor in lower case, as the list writes it, and returns IDs in the upper-case form
// identification expects. Devices keep the order of the list.
std::vector<ListedDevice> listedDevices(std::string_view vendor) {
    std::vector<ListedDevice> devices;
    const std::string_view text = pciIdListText();
    // Set by the latest unindented line, so device lines are collected only while the wanted
    // vendor's section lasts.
    bool inVendor = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line break; end then becomes the text size, and start moves
        // beyond it, which ends the loop.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() != '\t') {
            inVendor = line.starts_with(vendor);
            continue;
        }
        // Two tabs mark a subsystem below a device, which is not an adapter of its own. Seven
        // characters are the tab, four digits and two blanks, so the length check keeps both
        // substr calls below within the line.
        if (!inVendor || line.starts_with("\t\t") || line.size() < 7) {
            continue;
        }
        // For a line holding a tab and then "1b80  GP104", characters 1 to 4 give 1b80 and the
        // name starts at character 7.
        std::string id = std::string(vendor) + "-" + std::string(line.substr(1, 4));
        // Needed because the vendor is matched in upper case only: 10de-1b80 would come back
        // unknown and the comparison would test nothing.
        for (char& c : id) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        devices.push_back({std::move(id), std::string(line.substr(7))});
    }
    return devices;
}

// Lets names be compared whatever their spacing: "Cape Verde" and "CapeVerde" become the same
// text. Only the blank is removed, not tabs.
std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// A case-sensitive search for substrings, so a word is also found inside a longer one. Keep this
// in mind when adding short filter words.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words) {
        if (text.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Whether text starts with word as a whole name: what follows is no digit and no lower-case
// letter ("Navi 21" starts "Navi 21 XT", not "Navi 210"; "Phoenix" does not start "Phoenix1").
bool startsWithName(std::string_view text, std::string_view word) {
    if (!text.starts_with(word)) {
        return false;
    }
    // Must come before the next character is read, because a text equal to the word has none.
    if (text.size() == word.size()) {
        return true;
    }
    const char next = text[word.size()];
    // The callers have removed the blanks already, so "Navi21XT" has an X right after "Navi21" and
    // is accepted, while "Navi210" has a digit there and is refused.
    return !std::isdigit(static_cast<unsigned char>(next)) &&
           !std::islower(static_cast<unsigned char>(next));
}

// The result of one vendor's comparison. An adapter is counted in checked before it is identified,
// so that number includes the ones put in wrong or unknown and the ones passed over as old.
struct ListCheck {
    std::vector<std::string> wrong;   // named as another chip or generation
    std::vector<std::string> unknown; // of a current generation, left unknown
    std::size_t checked = 0;

    // Prints the unknown adapters even when the test passes, since a few are tolerated and would
    // otherwise go unseen. Wrong ones are only counted here; the failing expectation prints them.
    void report(std::string_view vendor) const {
        std::cout << vendor << ": " << checked << " adapters checked, " << wrong.size()
                  << " named wrong, " << unknown.size() << " of current generations unknown\n";
        for (const std::string& adapter : unknown) {
            std::cout << "  unknown: " << adapter << "\n";
        }
    }
};

// The chip's letters and number without the suffixes of its variants ("GK110" of "GK110BGL",
// "GT200" of "GT200b", "AD106" of "AD106M").
std::string chipBase(std::string_view chip) {
    // Upper-case letters first, then digits, and everything after is cut, including a closing
    // bracket: "GK106(M))" gives "GK106". A text starting with anything else gives an empty
    // string.
    std::size_t end = 0;
    while (end < chip.size() && std::isupper(static_cast<unsigned char>(chip[end]))) {
        ++end;
    }
    while (end < chip.size() && std::isdigit(static_cast<unsigned char>(chip[end]))) {
        ++end;
    }
    return std::string(chip.substr(0, end));
}

// The chip word that opens a listed name decides both the architecture and the chip number
// expected in the codename.
TEST(GpuIdListTest, NvidiaAdaptersAreNamedByTheirChip) {
    // The architecture each chip family belongs to, as the codename's word says it.
    const std::map<std::string, std::string> familyWords = {
        {"G7", "Curie"},  {"NV4", "Curie"}, {"G8", "Tesla"},   {"G9", "Tesla"},  {"GT", "Tesla"},
        {"GF", "Fermi"},  {"GK", "Kepler"}, {"GM", "Maxwell"}, {"GP", "Pascal"}, {"GV", "Nvidia"},
        {"TU", "Nvidia"}, {"GA", "Nvidia"}, {"GH", "Nvidia"},  {"AD", "Nvidia"}, {"GB", "Nvidia"},
    };
    // Only these families count when left unknown. An older chip without a name, GV included, is
    // passed over.
    const std::set<std::string> current = {"TU", "GA", "GH", "AD", "GB"};
    // Names of the list that are wrong themselves: the Quadro 7000 and 5010M carry GF110.
    const std::set<std::string> listErrors = {"10DE-109A", "10DE-109B"};
    const GpuIdentifier identifier;
    ListCheck check;
    for (const ListedDevice& device : listedDevices("10de")) {
        // Without a blank, find returns npos and the whole name is taken as the chip.
        const std::string chip = device.name.substr(0, device.name.find(' '));
        const std::string base = chipBase(chip);
        std::string family = base.substr(0, base.find_first_of("0123456789"));
        // The letters G and NV alone span several architectures, so the first digit joins the
        // family: G92 becomes G9 and NV43 becomes NV4. NV34 becomes NV3, which is not in the map
        // and is skipped.
        if (family == "G" || family == "NV") {
            family += base.substr(family.size(), 1);
        }
        // A base no longer than its family has no chip number left to compare. This also drops the
        // chip NV4, whose family is NV4 as well and would otherwise pass for Curie. Audio and USB
        // functions carry the card's chip word but are not display adapters.
        if (!familyWords.contains(family) || base.size() == family.size() ||
            containsAny(device.name, {"Audio", "USB", "UCSI"})) {
            continue;
        }
        ++check.checked;
        // The list is passed along, so chips missing from the tables are named from it; those
        // found in the tables are the ones really put to the test.
        const std::string codename = identifier.identifyGpu(device.id, &pciIdList()).codename;
        if (codename == "未知 (未知)") {
            if (current.contains(family.substr(0, 2))) {
                check.unknown.push_back(device.id + " " + device.name);
            }
            continue;
        }
        // Both sides stop after the chip number, without the closing bracket. "Kepler (GK106(M))"
        // is cut to "Kepler (" plus "GK106", which equals what a listed GK106 adapter expects, so
        // variant suffixes do not count as differences.
        const std::string expected = familyWords.at(family) + " (" + base;
        const std::string got = codename.substr(0, codename.find('(') + 1) +
                                chipBase(codename.substr(codename.find('(') + 1));
        if (got != expected && !listErrors.contains(device.id)) {
            check.wrong.push_back(device.id + " " + device.name + " -> " + codename);
        }
    }
    check.report("NVIDIA");
    // A lower bound on the adapters checked keeps the test from passing on nothing, for instance
    // when the list fails to load or the filters drop too much.
    EXPECT_GT(check.checked, 900u);
    EXPECT_EQ(check.wrong, std::vector<std::string>{});
    EXPECT_LE(check.unknown.size(), 10u) << ::testing::PrintToString(check.unknown);
}

// Listed names here tell a generation rather than a chip, so a table of words translates them, and
// for some generations the die variant is compared as well.
TEST(GpuIdListTest, IntelAdaptersAreNamedByTheirGeneration) {
    // A word of the list's name (blanks removed) and the generation it tells; the first fitting
    // row wins. An empty generation means the adapter must stay unknown.
    const std::pair<std::string_view, std::string_view> words[] = {
        {"E3-1200v3", "Haswell"},
        {"E3-1200v2", "Ivy Bridge"},
        {"E3-1200Processor", "Sandy Bridge"},
        {"E3-1200/2nd", "Sandy Bridge"},
        {"2ndGeneration", "Sandy Bridge"},
        {"3rdGen", "Ivy Bridge"},
        {"IvyBridge", "Ivy Bridge"},
        {"4thGen", "Haswell"},
        {"Haswell", "Haswell"},
        {"CrystalWell", "Haswell"},
        {"Broadwell", "Broadwell"},
        {"Skylake", "Skylake"},
        {"ApolloLake", "Apollo Lake"},
        {"GeminiLake", "Gemini Lake"},
        {"CoffeeLake", "Coffee Lake"},
        {"WhiskeyLake", "Whiskey Lake"},
        {"CometLake", "Comet Lake"},
        {"IceLake", "Ice Lake"},
        {"ElkhartLake", "Elkhart Lake"},
        {"JasperLake", "Jasper Lake"},
        {"Lakefield", "Lakefield"},
        {"TigerLake", "Tiger Lake"},
        {"RocketLake", "Rocket Lake"},
        {"AlderLake", "Alder Lake"},
        {"RaptorLake", "Raptor Lake"},
        {"MeteorLake", "Meteor Lake"},
        {"ArrowLake", "Arrow Lake"},
        {"LunarLake", "Lunar Lake"},
        {"PantherLake", "Panther Lake"},
        {"DG1", "DG1"},
        {"DG2", "Alchemist"},
        {"ACMP", "Alchemist"},
        {"Battlemage", "Battlemage"},
        {"AtomProcessorD2xxx/N2xxx", "Cedarview"},
        {"Timna", ""},
    };
    // Names of the list that are wrong themselves: 9BF6 is a Comet Lake Xeon W-1200 part.
    const std::set<std::string> listErrors = {"8086-9BF6"};
    const GpuIdentifier identifier;
    ListCheck check;
    for (const ListedDevice& device : listedDevices("8086")) {
        // The word table is written without blanks, so it is searched in this copy; the filters
        // and the variant check use the name as listed.
        const std::string name = withoutBlanks(device.name);
        // This vendor's section also holds many devices that are not graphics, so a name needs a
        // graphics word. DG1, DG2 and ACMP count only within the first four characters, where the
        // chip name stands.
        const bool graphics =
            containsAny(device.name, {"Graphics", "GT1", "GT2", "GT3", "UHD", "Iris", "Arc"}) ||
            containsAny(device.name.substr(0, 4), {"DG1", "DG2", "ACMP"});
        if (!graphics || containsAny(device.name, {"Audio", "PCIe", "Port"})) {
            continue;
        }
        const auto row = std::find_if(std::begin(words), std::end(words), [&](const auto& w) {
            return name.find(w.first) != std::string::npos;
        });
        // A name that tells no generation offers nothing to compare with, so it is left out of the
        // count.
        if (row == std::end(words)) {
            continue;
        }
        ++check.checked;
        // Called without the list, so the answer does not depend on the text it is compared with.
        const std::string codename = identifier.identifyGpu(device.id).codename;
        // "Alder Lake-P" becomes "Alder Lake"; a codename without a dash stays whole, because
        // substr accepts npos as the length.
        const std::string generation = codename.substr(0, codename.find('-'));
        if (codename == "未知") {
            // For a row with an empty generation, unknown is the right answer and is not recorded.
            // Should such an adapter get a codename, it differs from the empty text below and
            // counts as wrong.
            if (!row->second.empty()) {
                check.unknown.push_back(device.id + " " + device.name);
            }
            continue;
        }
        bool right = generation == row->second;
        // Alder Lake and Raptor Lake: the variant counts too. The list's -HX parts sit on the
        // desktop (-S) die; -U, -UP3, -UP4, -M and -H ones on the laptop (-P) die.
        const std::size_t dash = device.name.find("Lake-");
        // Checked only when both sides name a variant: the codename has a dash and the listed name
        // has "Lake-" followed by letters.
        if (right && codename.find('-') != std::string::npos && dash != std::string::npos) {
            std::string variant;
            // Starts after the five characters of "Lake-" and takes upper-case letters only, so
            // "Lake-UP3" yields UP and "Lake-HX" yields HX.
            for (std::size_t i = dash + 5; i < device.name.size() && std::isupper(device.name[i]);
                 ++i) {
                variant += device.name[i];
            }
            // Whatever is not N, S or HX falls to P, an empty variant included. UP therefore
            // expects "Alder Lake-P" and HX expects "Alder Lake-S".
            const std::string expected = variant == "N"                        ? "N"
                                         : (variant == "S" || variant == "HX") ? "S"
                                                                               : "P";
            right = codename.substr(codename.find('-') + 1) == expected;
        }
        if (!right && !listErrors.contains(device.id)) {
            check.wrong.push_back(device.id + " " + device.name + " -> " + codename);
        }
    }
    check.report("Intel");
    EXPECT_GT(check.checked, 200u);
    EXPECT_EQ(check.wrong, std::vector<std::string>{});
    EXPECT_LE(check.unknown.size(), 10u) << ::testing::PrintToString(check.unknown);
}

// The vocabulary is built from the prefix rules themselves, so a new rule widens the check without
// an edit here, unless the list calls the die by another name; that needs an alias.
TEST(GpuIdListTest, AmdAdaptersAreNamedByTheirChip) {
    // Other names the list gives the same dies: mobile and rebranded parts, and the Polaris
    // numbers.
    const std::map<std::string, std::vector<std::string>> aliases = {
        {"Turks", {"Whistler"}},
        {"Pitcairn", {"Wimbledon", "Neptune"}},
        {"Venus", {"CapeVerde", "Heathrow", "Chelsea"}},
        {"Juniper", {"Broadway", "Granville"}},
        {"Redwood", {"Madison", "Pinewood"}},
        {"Bonaire", {"Tobago"}},
        {"Ellesmere", {"Polaris10"}},
        {"Baffin", {"Polaris11"}},
        {"Lexa", {"Polaris12"}},
        {"Phoenix", {"Phoenix1", "Phoenix2", "Phoenix3", "Phoenix4"}},
    };
    // Every name identification gives, and the aliases: a list name starting with one of them
    // tells its chip.
    std::set<std::string> vocabulary;
    // Blanks are removed from the rule names because the listed names are compared without them;
    // the aliases are already written that way.
    for (const GpuPrefixRule& rule : amdGpuPrefixRules()) {
        vocabulary.insert(withoutBlanks(rule.codename));
    }
    for (const auto& [codename, others] : aliases) {
        vocabulary.insert(others.begin(), others.end());
    }
    // Matched as plain beginnings, unlike the vocabulary. A new "Navi" number that no rule knows
    // is therefore still checked and shows up as unknown instead of being skipped.
    const std::initializer_list<std::string_view> currentWords = {
        "Navi",    "Phoenix",   "Rembrandt", "Raphael", "GraniteRidge", "Strix",
        "Krackan", "HawkPoint", "Mendocino", "VanGogh", "Cezanne",      "Renoir",
        "Barcelo", "Lucienne",  "Picasso",   "Raven"};
    const GpuIdentifier identifier;
    ListCheck check;
    for (const ListedDevice& device : listedDevices("1002")) {
        // Drops the other functions and chipset parts that carry the same chip names. "Bridge"
        // does not hit "Granite Ridge", which has no B before its second word.
        if (containsAny(device.name, {"Audio", "HDMI", "USB", "Port", "Bridge", "PCIe", "Root",
                                      "Function", "Controller", "Sensor", "Crypto", "ACP"})) {
            continue;
        }
        const std::string name = withoutBlanks(device.name);
        const bool tellsChip =
            std::any_of(vocabulary.begin(), vocabulary.end(),
                        [&](const auto& word) { return startsWithName(name, word); });
        const bool current = std::any_of(currentWords.begin(), currentWords.end(),
                                         [&](auto word) { return name.starts_with(word); });
        // Names that neither begin with a known chip nor belong to a current family cannot be
        // judged.
        if (!tellsChip && !current) {
            continue;
        }
        ++check.checked;
        const std::string codename = identifier.identifyGpu(device.id).codename;
        if (codename == "未知") {
            if (current) {
                check.unknown.push_back(device.id + " " + device.name);
            }
            continue;
        }
        // The codename and its aliases are all accepted: for Ellesmere the names are "Ellesmere"
        // and "Polaris10". Phoenix needs its numbered aliases because a digit after the word makes
        // startsWithName refuse it.
        std::vector<std::string> names = {withoutBlanks(codename)};
        if (const auto found = aliases.find(names.front()); found != aliases.end()) {
            names.insert(names.end(), found->second.begin(), found->second.end());
        }
        const bool right = std::any_of(names.begin(), names.end(), [&](const auto& word) {
            return startsWithName(name, word);
        });
        // An adapter here only through currentWords has a name outside the vocabulary, so a
        // codename that does not fit it proves no fault and is not recorded.
        if (!right && tellsChip) {
            check.wrong.push_back(device.id + " " + device.name + " -> " + codename);
        }
    }
    check.report("AMD");
    EXPECT_GT(check.checked, 300u);
    EXPECT_EQ(check.wrong, std::vector<std::string>{});
    EXPECT_LE(check.unknown.size(), 10u) << ::testing::PrintToString(check.unknown);
}

// Fills only the ID and type and leaves the other fields at their defaults; the tests below
// compare no more than the chosen device's ID.
GpuDevice gpu(std::string id, std::string type) {
    GpuDevice device;
    device.deviceId = std::move(id);
    device.deviceType = std::move(type);
    return device;
}

// The order of insertion decides between adapters of the same type, so the entries must not be
// rearranged. The diagnostic lines are compared exactly, including their order.
TEST(ChoosePrimaryGpuTest, PrefersTheFirstDiscreteThenTheFirstIntegrated) {
    using Lines = std::vector<std::string>;
    test::RecordingDiagnosticLog diagnostics;
    // The integrated adapter stands first and still loses to a discrete one. Of the two discrete
    // adapters, 10DE-1B80 wins because it was inserted before 10DE-2684.
    GpuList mixed;
    mixed.insert("Intel(R) UHD Graphics 630", gpu("8086-3E92", "核心显卡"));
    mixed.insert("NVIDIA GeForce GTX 1080", gpu("10DE-1B80", "独立显卡"));
    mixed.insert("NVIDIA GeForce RTX 4090", gpu("10DE-2684", "独立显卡"));
    auto chosen = choosePrimaryGpu(mixed, diagnostics);
    EXPECT_EQ(diagnostics.lines, (Lines{}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->deviceId, "10DE-1B80");

    GpuList integrated;
    // An adapter of unknown type is passed over even at the front of the list, so the choice falls
    // on the first integrated one after it.
    integrated.insert("Unknown adapter", gpu("1AF4-1050", "未知"));
    integrated.insert("AMD Radeon(TM) Graphics", gpu("1002-1638", "核心显卡"));
    integrated.insert("Intel(R) UHD Graphics 630", gpu("8086-3E92", "核心显卡"));
    // The recorder keeps adding lines, so it is emptied before each further call; otherwise the
    // earlier messages would join the comparison.
    diagnostics.lines.clear();
    chosen = choosePrimaryGpu(integrated, diagnostics);
    EXPECT_EQ(diagnostics.lines, (Lines{"未找到独立显卡"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->deviceId, "1002-1638");

    // Neither an unknown type nor a default-made device qualifies. Both searches fail in turn,
    // each leaving its line, and the result is empty rather than a fallback to the first adapter.
    GpuList unknown;
    unknown.insert("Microsoft Basic Display Adapter", gpu("1414-008C", "未知"));
    unknown.insert("No type", GpuDevice{});
    diagnostics.lines.clear();
    chosen = choosePrimaryGpu(unknown, diagnostics);
    EXPECT_EQ(diagnostics.lines, (Lines{"未找到独立显卡", "未找到核心显卡"}));
    EXPECT_FALSE(chosen);

    diagnostics.lines.clear();
    // An empty list also gives no adapter but leaves no diagnostic lines, unlike a list whose
    // adapters all fail to qualify.
    chosen = choosePrimaryGpu(GpuList{}, diagnostics);
    EXPECT_EQ(diagnostics.lines, (Lines{}));
    EXPECT_FALSE(chosen);
}

} // namespace
} // namespace quelbo
