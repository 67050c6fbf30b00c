/*
 * Keeps the Plug and Play entities of one detection in a fixed, ordered set of lists named by
 * device class. The constructor lays down the names, and lookups go through one linear search, so
 * a class outside the set yields nothing or an empty list and never a new key.
 */
#include "backends/windows/windows_probe.h"

namespace quelbo {

namespace {
// Lives as long as the program, so that operator[] can return a reference even for a class without
// a bucket.
const std::vector<PnpEntity> kNoEntities;
}

PnpBuckets::PnpBuckets() {
    for (const char* name : {"CPU",           "Motherboard", "Display",
                             "Monitor",       "Net",         "Memory",
                             "Storage",       "Disk",        "MEDIA",
                             "AudioEndpoint", "USB",         "HIDClass",
                             "Keyboard",      "Mouse",       "HDC",
                             "SCSIAdapter",   "Biometric",   "Bluetooth",
                             "SDHost",        "MTD",         "OperatingSystem",
                             "System"}) {
        buckets_.emplace_back(name, std::vector<PnpEntity>{});
    }
}

std::vector<PnpEntity>* PnpBuckets::find(std::string_view pnpClass) {
    for (auto& [name, list] : buckets_) {
        if (name == pnpClass) {
            return &list;
        }
    }
    return nullptr;
}

const std::vector<PnpEntity>* PnpBuckets::find(std::string_view pnpClass) const {
    // The shared search modifies nothing, and its result turns back into a pointer to const on
    // return.
    return const_cast<PnpBuckets*>(this)->find(pnpClass);
}

const std::vector<PnpEntity>& PnpBuckets::operator[](std::string_view pnpClass) const {
    const auto* list = find(pnpClass);
    return list ? *list : kNoEntities;
}

void PnpBuckets::clear() {
    for (auto& entry : buckets_) {
        // Only the lists are emptied; a pointer that find gave out earlier still points at its
        // bucket.
        entry.second = {};
    }
}

} // namespace quelbo
