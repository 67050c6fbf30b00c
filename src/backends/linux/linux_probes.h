#pragma once

// The categories as the Linux back end answers them from the kernel's files. Each gives the
// same JSON shape as the Windows probe of its category, so that everything above the probes
// works unchanged. What the kernel cannot tell, or what only root may read, is left out of the
// value (never guessed) and named in one diagnostic line per category.

#include "backends/detection_context.h"
#include "backends/linux/kernel_files.h"
#include "model/json.h"
#include "platform/cpuid.h"

#include <string>
#include <vector>

namespace quelbo {

// Gathers what one category had to leave out, and names it all in one diagnostic line.
class LeftOut {
public:
    LeftOut(std::string category, DiagnosticLog& diagnostics)
        : category_(std::move(category)), diagnostics_(diagnostics) {}

    // Adds one thing; the same text twice is named once.
    void add(const std::string& what);
    const std::vector<std::string>& items() const { return items_; }

    // Writes "Linux: <category> leaves out: a; b" when anything was left out.
    void write() const;

private:
    std::string category_;
    DiagnosticLog& diagnostics_;
    std::vector<std::string> items_;
};

// The platform. Diagnostic lines go to the log (the probes' log for categories that take one).
Json linuxBios(const KernelFiles& files, DiagnosticLog& diagnostics);
Json linuxProcessors(const KernelFiles& files, const CpuidSource& cpuid, bool overview,
                     DiagnosticLog& diagnostics);
Json linuxMotherboard(const KernelFiles& files, const std::string& chipset,
                      DiagnosticLog& diagnostics);
Json linuxOperatingSystem(const KernelFiles& files, DiagnosticLog& diagnostics);
Json linuxMemory(const KernelFiles& files, DiagnosticLog& diagnostics);
Json linuxDisks(const KernelFiles& files, DiagnosticLog& diagnostics);

// Devices, keyed by unique device name as the Windows probes key them.
Json linuxGpus(const KernelFiles& files, const DetectionContext& probe);
Json linuxAudio(const KernelFiles& files, const DetectionContext& probe);
Json linuxNetwork(const KernelFiles& files, const DetectionContext& probe);
Json linuxBluetooth(const KernelFiles& files, const DetectionContext& probe);
Json linuxDiskControllers(const KernelFiles& files, const DetectionContext& probe);
Json linuxUsb(const KernelFiles& files, const DetectionContext& probe);
Json linuxSystemDevices(const KernelFiles& files, const DetectionContext& probe);
Json linuxInput(const KernelFiles& files, const DetectionContext& probe);
Json linuxSdCards(const KernelFiles& files, const DetectionContext& probe);
Json linuxBiometric(const KernelFiles& files, DiagnosticLog& diagnostics);
Json linuxMonitors(const KernelFiles& files, const DetectionContext& probe);

// Firmware settings.
bool linuxAhci(const KernelFiles& files);
Json linuxHpet(const KernelFiles& files, DiagnosticLog& diagnostics);
bool linuxSecureBoot(const KernelFiles& files, DiagnosticLog& diagnostics);
bool linuxCsm(const KernelFiles& files);

// The board's chipset named from its platform controller (a PCI bridge whose ID the chipset
// table knows; the last one in address order wins), or "UNKNOWN".
std::string linuxChipset(const KernelFiles& files);

// The name the PCI ID list gives a function ("8086-A370" -> its device name), else `fallback`.
std::string pciDeviceName(const DetectionContext& probe, const std::string& deviceId,
                          const std::string& fallback);

} // namespace quelbo
