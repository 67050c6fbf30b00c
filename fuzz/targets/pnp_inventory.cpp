// The PnP inventory: decoding the inventory script's output and sorting every entity into its
// bucket. It never fails; whatever it filed must sit in the bucket of its class.

#include "support/fuzz_support.h"

namespace {
quelbo::fuzz::ProbeRig* rig = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    rig = new quelbo::fuzz::ProbeRig({"Win32_PnPEntity"}, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    WindowsProbe& probe = rig->fresh({std::string(reinterpret_cast<const char*>(data), size)});
    fuzz::takeInventory(probe);
    fuzz::requireSortedBuckets(probe);
    return 0;
}
