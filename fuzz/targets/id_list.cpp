// parseIdList over any text in the pci.ids/usb.ids line format, then lookups of the keys the
// text itself names and of the identifiers built from them.

#include "support/fuzz_support.h"

#include "knowledge/identification/id_lists.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const IdList list = parseIdList(text);
    if (!list.isSet()) {
        fuzz::fail("a parsed list is unset");
    }
    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n';
    }
    if (list.vendorCount() + list.deviceCount() > lines) {
        fuzz::fail("more entries than lines");
    }
    // Look up the first word of every line, as a vendor and as a device of the last vendor.
    std::string vendor;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) {
            line.remove_prefix(1);
        }
        const std::string word(line.substr(0, line.find(' ')));
        if (!word.empty()) {
            if (list.vendorName(word)) {
                vendor = word;
            }
            (void)list.deviceName(vendor, word);
            (void)lookupIdListName(list, vendor + "-" + word);
            (void)lookupIdListName(list, word);
        }
        start = end + 1;
    }
    return 0;
}
