// The monitor record readers and normaliseEdidRecords over any JSON list. Refusals must be
// std::exceptions (the monitor queries catch them); normalised EDID entries must hold the hex
// form of their bytes, each at most once.

#include "support/fuzz_support.h"

#include "backends/windows/monitor_probes.h"

#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const std::optional<Json> parsed = fuzz::parseJson(data, size);
    if (!parsed) {
        return 0;
    }
    std::vector<Json> records;
    if (parsed->is_array()) {
        records.assign(parsed->begin(), parsed->end());
    } else {
        // A lone value is treated as a list of one, so {} reaches the readers just as [{}] does.
        records.push_back(*parsed);
    }
    for (const Json& record : records) {
        // Each reader has its own try, so a refusal by one does not keep the record from the next.
        // Anything thrown that is no std::exception passes through and ends the run.
        try {
            (void)MonitorIdentity::fromJson(record);
        } catch (const std::exception&) {
        }
        try {
            (void)MonitorConnection::fromJson(record);
        } catch (const std::exception&) {
        }
        try {
            (void)MonitorModeList::fromJson(record);
        } catch (const std::exception&) {
        }
    }
    std::vector<Json> normalised;
    try {
        normalised = normaliseEdidRecords(records);
    } catch (const std::exception&) {
        return 0;
    }
    std::set<std::string> seen;
    for (const Json& entry : normalised) {
        const auto edid = entry.find("EDID");
        const auto text = entry.find("StrEDID");
        // The end() tests must stay ahead of the is_string() calls, which dereference the
        // iterators.
        if (edid == entry.end() || text == entry.end() || !edid->is_string() ||
            !text->is_string()) {
            fuzz::fail("normalised EDID entry without its texts", entry.dump());
        }
        // Dropping commas and spaces turns "00, FF" into "00FF", which must equal StrEDID exactly.
        // Lower-case digits fail the check below even when both texts agree.
        std::string digits;
        for (const char c : edid->get<std::string>()) {
            if (c != ',' && c != ' ') {
                digits.push_back(c);
            }
        }
        if (digits != text->get<std::string>() ||
            digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
            fuzz::fail("StrEDID is not the hex digits of EDID", entry.dump());
        }
        // insert() reports false for a text already in the set. Only the EDID text counts, so two
        // entries that differ in other fields still clash.
        if (!seen.insert(edid->get<std::string>()).second) {
            fuzz::fail("an EDID kept twice", entry.dump());
        }
        fuzz::requireSerialisable(entry, "normalised EDID entry");
    }
    return 0;
}
