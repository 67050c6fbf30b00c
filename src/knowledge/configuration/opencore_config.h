#pragma once

// The complete OpenCore 1.0.7 config.plist for a machine with a plan: every key of OpenCore's
// schema in its order and types, with the values the public install guide prescribes for the
// machine's platform, form factor and maker, and the plan's own lines (the SSDTs written for it,
// the device properties at the detected paths, the kexts in a load order OpenCore accepts, the
// boot arguments and quirks). What the guides do not confirm is listed, for the user to check.

#include "knowledge/advice/config_plan.h"
#include "knowledge/configuration/plist.h"
#include "knowledge/configuration/ssdt_writer.h"
#include "model/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelbo {

// What makes this configuration the user's own Mac: a fresh SystemUUID, and the ROM (the
// built-in Ethernet adapter's MAC address where the detection read one, else random bytes).
struct ConfigIdentity {
    std::array<std::uint8_t, 16> uuid{};
    std::array<std::uint8_t, 6> rom{};
    bool romFromMac = false;
    // The adapter whose address the ROM is, when romFromMac.
    std::string romAdapter;
};

// The identity with the ROM set to the MAC address of the machine's built-in Ethernet adapter
// (a PCI adapter that is wired, one with a macOS driver first, as macOS makes it en0), where
// the detection read one; else the identity as given.
ConfigIdentity withBuiltInEthernetRom(ConfigIdentity identity, const SystemSnapshot& snapshot);

// One kext of Kernel/Add and where the user gets it.
struct KextEntry {
    std::string bundlePath;     // "VirtualSMC.kext/Contents/PlugIns/..." below EFI/OC/Kexts
    std::string executablePath; // empty for a kext that is only an Info.plist
    std::string minKernel;
    std::string maxKernel;
    std::string project; // where it comes from ("acidanthera/Lilu")
    std::string comment;
};

struct OpenCoreConfig {
    PlistValue root;
    std::vector<KextEntry> kexts;
    std::vector<std::string> drivers; // the UEFI drivers the config loads
    // Plan lines the config could not carry (a kext without a known release, NVRAM variables
    // without a GUID), each with what to do.
    std::vector<std::string> manual;
    // Values chosen without a source that confirms them for this machine.
    std::vector<std::string> unconfirmed;
};

// The configuration of an available plan; `ssdts` as writeSsdts of the same plan.
OpenCoreConfig buildOpenCoreConfig(const ConfigPlan& plan, const SystemSnapshot& snapshot,
                                   const SsdtSet& ssdts, const ConfigIdentity& identity);

// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX" of 16 random bytes (version 4, RFC 4122 variant).
std::string uuidText(std::array<std::uint8_t, 16> bytes);

} // namespace quelbo
