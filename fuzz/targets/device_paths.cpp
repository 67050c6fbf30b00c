// The two location path readers. pciPathFromLocation may refuse a path with
// std::invalid_argument (its callers turn that into a failed device query); nothing else may
// escape either of them.

#include "support/fuzz_support.h"

#include "platform/native_console.h"
#include "backends/windows/device_id.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const std::string path =
        native::consoleBytesToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const std::string pci = pciPathFromLocation(path);
        if (!pci.starts_with("PciRoot(0x")) {
            fuzz::fail("PCI path without its root", pci);
        }
        fuzz::requireSerialisable(Json(pci), "PCI path");
    } catch (const std::invalid_argument&) {
    } catch (const std::exception& error) {
        fuzz::fail("pciPathFromLocation threw", error.what());
    }
    try {
        const std::string acpi = acpiPathFromLocation(path);
        fuzz::requireSerialisable(Json(acpi), "ACPI path");
    } catch (const std::exception& error) {
        fuzz::fail("acpiPathFromLocation threw", error.what());
    }
    return 0;
}
