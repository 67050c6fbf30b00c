// The Linux back end on recorded machines (folders of the kernel's files) and on the machine
// that runs the tests.

#include "backends/linux/linux_backend.h"
#include "backends/linux/linux_probes.h"
#include "backends/linux/sysfs_devices.h"
#include "detection/backend_choice.h"
#include "detection/hardware_info_service.h"
#include "knowledge/identification/cpu_identification.h"
#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/judgement/audio_rules.h"
#include "knowledge/judgement/compat_rules.h"
#include "knowledge/judgement/network_rules.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/categories.h"
#include "model/records.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace quelbo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::shared_ptr<FolderKernelFiles> recordedMachine(const char* name) {
    return std::make_shared<FolderKernelFiles>(fs::path(QUELBO_LINUX_MACHINES) / name);
}

// CPUID of the recorded machine's processor: leaf 1 as the processor gives it, AVX2 in leaf 7.
class RecordedCpuid final : public CpuidSource {
public:
    RecordedCpuid(std::uint32_t signature, std::uint32_t leaf1Edx)
        : signature_(signature), edx_(leaf1Edx) {}
    // The subleaf is ignored, and the four values are EAX, EBX, ECX and EDX. The ECX bits of leaf
    // 1 announce SSE3, SSSE3, SSE4.1, SSE4.2 and AVX. A leaf other than 1 and 7 reads as zeros, so
    // whatever it would report counts as absent.
    CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t) const override {
        if (leaf == 1) {
            return {signature_, 0, 0x1 | 1u << 9 | 1u << 19 | 1u << 20 | 1u << 28, edx_};
        }
        if (leaf == 7) {
            return {0, 1u << 5, 0, 0};
        }
        return {0, 0, 0, 0};
    }

private:
    std::uint32_t signature_;
    std::uint32_t edx_;
};

// The signature packs family, model and stepping, which the captions below spell out. 0x000906ED
// is family 6, model 0x9E = 158, stepping 13; in 0x00860F01 the extended family is added, 0xF + 8
// = 23, with model 0x60 = 96 and stepping 1. Changing a signature changes the expected caption and
// processor ID.
const RecordedCpuid kCoffeeLakeCpuid(0x000906ED, 0xBFEBFBFF);
const RecordedCpuid kRenoirCpuid(0x00860F01, 0x178BFBFF);

// The files of a machine as a user other than root sees them: some files denied, the PCI
// configuration spaces cut to the 64 bytes the kernel shows such users.
class UserView final : public KernelFiles {
public:
    // Denied paths are matched as whole strings, so each must be spelled exactly as the back end
    // asks for it; denying a folder does not deny the files in it.
    UserView(std::shared_ptr<const KernelFiles> inner, std::set<std::string> denied)
        : inner_(std::move(inner)), denied_(std::move(denied)) {}
    // A denied path answers Denied without asking the inner files. That keeps it apart from
    // Missing, so the back end can say that rights were lacking, not the file.
    FileRead read(std::string_view path) const override {
        if (denied_.contains(std::string(path))) {
            return {ReadStatus::Denied, {}};
        }
        FileRead file = inner_->read(path);
        // The length test matters because resize would also grow a shorter file with zeros. The
        // cut leaves the standard header and drops the capabilities behind it; the Resizable BAR
        // capability lies in the extended space from byte 256 on.
        if (file.ok() && path.ends_with("/config") && file.bytes.size() > 64) {
            file.bytes.resize(64);
        }
        return file;
    }
    std::vector<std::string> list(std::string_view path) const override {
        return inner_->list(path);
    }
    std::optional<std::string> resolve(std::string_view path) const override {
        return denied_.contains(std::string(path)) ? std::nullopt : inner_->resolve(path);
    }

private:
    std::shared_ptr<const KernelFiles> inner_;
    std::set<std::string> denied_;
};

// What detect leaves behind after its service and log are gone: the snapshot is kept alive by
// shared ownership, the log's text as a copy. The snapshot may be null, so tests assert it before
// reading from it.
struct Detection {
    std::shared_ptr<const SystemSnapshot> snapshot;
    std::string diagnostics;
};

// A whole detection of every category through the coordinator, as the programs run it.
Detection detect(std::shared_ptr<const KernelFiles> files, const CpuidSource& cpuid) {
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService service(linuxCategoryOperations(std::move(files), cpuid), diagnostics);
    // Waits until the detection is over, because the snapshot is then taken from the cache. The
    // same key must be used for both calls, or the lookup would ask for a different entry.
    test::waitFor(service.detect({{InfoCategory::ALL}, false, "kSystemInfoKey"}));
    return {service.cachedSnapshot("kSystemInfoKey"), diagnostics.text()};
}

// A detection context for calling single categories, with the ID lists loaded.
struct ProbeHolder {
    explicit ProbeHolder(bool overview = false) : probe(overview, diagnostics) {}
    // Must stay above probe: members are initialised in declaration order, and probe is
    // constructed with this log.
    test::RecordingDiagnosticLog diagnostics;
    DetectionContext probe;
};

TEST(LinuxBackendTest, IntelDesktopPlatformAndFirmware) {
    const Detection detected = detect(recordedMachine("intel-desktop"), kCoffeeLakeCpuid);
    ASSERT_TRUE(detected.snapshot);
    const SystemSnapshot& s = *detected.snapshot;

    ASSERT_EQ(s.cpu->size(), 1u);
    const CpuInfo& cpu = s.cpu->front();
    EXPECT_EQ(cpu.name, "Intel(R) Core(TM) i7-9700K CPU @ 3.60GHz");
    EXPECT_EQ(cpu.caption, "Intel64 Family 6 Model 158 Stepping 13");
    EXPECT_EQ(cpu.codename, "Coffee Lake-S");
    EXPECT_EQ(cpu.numberOfCores, 8);
    EXPECT_EQ(cpu.numberOfLogicalProcessors, 8);
    // EDX of leaf 1 followed by EAX, eight hex digits each: BFEBFBFF and 000906ED.
    EXPECT_EQ(cpu.processorId, "BFEBFBFF000906ED");
    EXPECT_EQ(cpu.maxClockSpeed, 4900);
    EXPECT_TRUE(cpu.virtualizationFirmwareEnabled);
    // Computed from the same source rather than written out, so this checks that the source given
    // to detect is the one used, not the processor running the tests.
    EXPECT_EQ(cpu.simdFeatures, detectSimdFeatures(kCoffeeLakeCpuid));

    EXPECT_EQ(s.motherboard->manufacturer, "ASUSTeK COMPUTER INC.");
    EXPECT_EQ(s.motherboard->product, "ROG STRIX Z390-E GAMING");
    EXPECT_EQ(s.motherboard->chipset, "Z390");
    EXPECT_EQ(s.motherboard->platform, "Desktop");
    EXPECT_EQ(s.motherboard->name, "desk");
    EXPECT_EQ(s.bios->version, "1401");
    EXPECT_EQ(s.operatingSystem->caption, "Ubuntu 24.04.1 LTS");
    EXPECT_EQ(s.operatingSystem->osArchitecture, "64-bit");
    EXPECT_EQ(s.operatingSystem->buildNumber, "6.8.0-45-generic");

    // The DMI table: two modules, the empty slot between them left out.
    ASSERT_EQ(s.memory->size(), 2u);
    // Capacity is in bytes: 16 GiB is 17179869184. The LL suffix is needed because 16 << 30 does
    // not fit a 32-bit int.
    EXPECT_EQ((*s.memory)[0].capacity, 16LL << 30);
    EXPECT_EQ(memoryTypeName((*s.memory)[0]), "DDR4");
    EXPECT_EQ((*s.memory)[0].speed, 3200);
    EXPECT_EQ((*s.memory)[0].configuredClockSpeed, 2666);
    EXPECT_EQ((*s.memory)[0].deviceLocator, "ChannelA-DIMM1");
    EXPECT_EQ((*s.memory)[0].bankLabel, "BANK 0");
    EXPECT_EQ((*s.memory)[1].deviceLocator, "ChannelB-DIMM1");
    EXPECT_EQ((*s.memory)[1].partNumber, "CMK32GX4M2B3200C16");

    EXPECT_EQ(s.ahci, true);
    EXPECT_EQ(s.secureBoot, true);
    EXPECT_EQ(s.csm, false);
    EXPECT_EQ(s.hpet->acpiPath, "\\_SB.PCI0.LPCB.HPET");

    test::RecordingDiagnosticLog diagnostics;
    // The two adapters report different BAR states, as the device test below shows, so a reference
    // adapter is chosen before the firmware settings are judged.
    const auto reference = choosePrimaryGpu(*s.gpu, diagnostics);
    ASSERT_TRUE(reference);
    std::map<FirmwareSetting, bool> settings;
    for (const auto& state : judgeFirmwareSettings(s, &*reference)) {
        settings[state.setting] = state.isOn;
    }
    EXPECT_EQ(settings, (std::map<FirmwareSetting, bool>{{FirmwareSetting::SecureBoot, true},
                                                         {FirmwareSetting::Csm, false},
                                                         {FirmwareSetting::ResizableBar, true},
                                                         {FirmwareSetting::Above4GDecoding, true},
                                                         {FirmwareSetting::Ahci, true}}));
}

TEST(LinuxBackendTest, IntelDesktopDevicesWithPaths) {
    const Detection detected = detect(recordedMachine("intel-desktop"), kCoffeeLakeCpuid);
    ASSERT_TRUE(detected.snapshot);
    const SystemSnapshot& s = *detected.snapshot;

    ASSERT_EQ(s.gpu->size(), 2u);
    const GpuDevice* rtx = s.gpu->find("GA106 [GeForce RTX 3060 Lite Hash Rate]");
    ASSERT_TRUE(rtx);
    EXPECT_EQ(rtx->deviceId, "10DE-2504");
    EXPECT_EQ(rtx->subsystemId, "397D1462");
    EXPECT_EQ(rtx->deviceType, kDiscreteGpu);
    EXPECT_EQ(rtx->acpiPath, "\\_SB.PCI0.PEG0.PEGP");
    // One Pci() element per hop from the root: the card sits behind the bridge at device 1,
    // function 0, while the integrated adapter below is on the root bus and has a single element.
    EXPECT_EQ(rtx->pciPath, "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)");
    EXPECT_EQ(rtx->barType, "16777216");
    EXPECT_EQ(rtx->above4GDecode, "1");
    EXPECT_FALSE(isGpuSupported(*rtx));
    const GpuDevice* uhd = s.gpu->find("CoffeeLake-S GT2 [UHD Graphics 630]");
    ASSERT_TRUE(uhd);
    EXPECT_EQ(uhd->deviceType, kIntegratedGpu);
    EXPECT_EQ(uhd->acpiPath, "\\_SB.PCI0.GFX0");
    EXPECT_EQ(uhd->pciPath, "PciRoot(0x0)/Pci(0x2,0x0)");
    EXPECT_EQ(uhd->barType, "0");
    EXPECT_EQ(uhd->above4GDecode, "0");

    // The display codecs of both graphics adapters are no sound cards.
    ASSERT_EQ(s.audio->size(), 1u);
    const auto& [codecName, codec] = s.audio->entries().front();
    EXPECT_EQ(codecName, "Realtek ALC1220");
    EXPECT_EQ(codec.busType, "HDAUDIO");
    EXPECT_EQ(codec.deviceId, "10EC-1220");
    EXPECT_EQ(codec.subsystemId, "10438724");
    // A codec is no PCI function of its own, so both paths are those of its controller, device
    // 0x1f, function 3.
    EXPECT_EQ(codec.acpiPath, "\\_SB.PCI0.HDAS");
    EXPECT_EQ(codec.pciPath, "PciRoot(0x0)/Pci(0x1f,0x3)");
    EXPECT_THAT(audioCodecLabel(codec), HasSubstr("ALC1220"));

    ASSERT_EQ(s.network->size(), 1u);
    const NetworkDevice* lan = s.network->find("Ethernet Connection (7) I219-V");
    ASSERT_TRUE(lan);
    EXPECT_EQ(lan->acpiPath, "\\_SB.PCI0.GLAN");
    EXPECT_EQ(lan->subClass, "0");
    EXPECT_EQ(lan->macAddress, "2C:F0:5D:7A:10:4E");
    EXPECT_EQ(networkDriverOf(*lan), NetworkDriver::IntelMausi);

    ASSERT_EQ(s.diskController->size(), 2u);
    const StorageController* nvme = s.diskController->find("NVMe SSD Controller SM981/PM981/PM983");
    ASSERT_TRUE(nvme);
    EXPECT_EQ(nvme->acpiPath, "\\_SB.PCI0.RP05.PXSX");
    EXPECT_EQ(nvme->pciPath, "PciRoot(0x0)/Pci(0x1c,0x4)/Pci(0x0,0x0)");
    EXPECT_TRUE(s.diskController->contains("Cannon Lake PCH SATA AHCI Controller"));

    ASSERT_EQ(s.bluetooth->size(), 1u);
    const auto& [btName, bt] = s.bluetooth->entries().front();
    EXPECT_EQ(btName, "Bluetooth 9460/9560 Jefferson Peak (JfP)");
    EXPECT_EQ(bt.deviceId, "8087-0AAA");
    // The ACPI path goes down to the USB port, HS14, but the PCI path ends at the USB controller,
    // the last PCI function on the way.
    EXPECT_EQ(bt.acpiPath, "\\_SB.PCI0.XHC_.RHUB.HS14");
    EXPECT_EQ(bt.pciPath, "PciRoot(0x0)/Pci(0x14,0x0)");

    // The xHCI controller and the USB stick; not the keyboard, not the Bluetooth adapter.
    ASSERT_EQ(s.usb->size(), 2u);
    EXPECT_EQ(s.usb->entries()[1].second.deviceId, "0781-5581");
}

TEST(LinuxBackendTest, IntelDesktopMonitorsWithEdid) {
    const Detection detected = detect(recordedMachine("intel-desktop"), kCoffeeLakeCpuid);
    ASSERT_TRUE(detected.snapshot);
    const MonitorList& monitors = *detected.snapshot->monitor;
    // Two connected monitors; the disconnected connectors are no monitors.
    ASSERT_EQ(monitors.size(), 2u);
    const MonitorInfo* dell = monitors.find("DELL U2722D");
    ASSERT_TRUE(dell);
    EXPECT_EQ(dell->connectorType, "DP");
    EXPECT_EQ(dell->resolution, "2560x1440");
    EXPECT_EQ(dell->size, "27.2");
    // Agrees with the EDID bytes checked below: 10 AC holds the letters D, E, L in five bits each,
    // and the product code 2D 42 is little-endian, giving 422D.
    EXPECT_EQ(dell->hardwareId, "MONITOR\\DEL422D");
    EXPECT_EQ(dell->connectedGpu, "GA106 [GeForce RTX 3060 Lite Hash Rate]");
    EXPECT_FALSE(dell->currentRefreshRate);
    ASSERT_TRUE(dell->edid);
    EXPECT_EQ(dell->edid->friendlyName, "DELL U2722D");
    ASSERT_TRUE(dell->edid->edid && dell->edid->strEdid);
    EXPECT_THAT(*dell->edid->edid, testing::StartsWith("00, FF, FF, FF, FF, FF, FF, 00, 10, AC"));
    EXPECT_THAT(*dell->edid->strEdid, testing::StartsWith("00FFFFFFFFFFFF0010AC2D42"));
    EXPECT_EQ(dell->edid->strEdid->size(), 512u); // base block and one extension
    // Each of the 256 bytes takes two digits, a comma and a blank, except that the last has no
    // separator: 1024 - 2 = 1022 characters. The other form has no separators, hence 512.
    EXPECT_EQ(dell->edid->edid->size(), 256u * 4 - 2);

    const MonitorInfo* asus = monitors.find("VG279QM");
    ASSERT_TRUE(asus);
    EXPECT_EQ(asus->connectorType, "HDMI");
    // The interlaced mode counts by its numbers only.
    EXPECT_EQ(asus->resolution, "1920x1080");
    EXPECT_EQ(asus->hardwareId, "MONITOR\\AUS2721");
    EXPECT_THAT(detected.diagnostics, HasSubstr("Linux: Monitor leaves out: CurrentRefreshRate"));
}

TEST(LinuxBackendTest, IntelDesktopDisks) {
    const Detection detected = detect(recordedMachine("intel-desktop"), kCoffeeLakeCpuid);
    ASSERT_TRUE(detected.snapshot);
    const DiskList& disks = *detected.snapshot->disk;
    // The optical drive and the loop device are no physical disks.
    ASSERT_EQ(disks.size(), 3u);
    EXPECT_EQ(disks[0].friendlyName, "Samsung SSD 970 EVO Plus 1TB");
    EXPECT_EQ(disks[0].busType, "NVMe");
    EXPECT_EQ(disks[0].mediaType, "SSD");
    // A GB counts 1024 * 1024 * 1024 bytes here, which is why a drive sold as 1TB shows as 931.5.
    EXPECT_EQ(formatDiskSize(disks[0].size), "931.5 GB");
    EXPECT_EQ(disks[0].serialNumber, "S4EWNX0N123456A");
    EXPECT_EQ(disks[0].uniqueId, "eui.0025385b91b0a1c2");
    EXPECT_TRUE(isDiskSupported(disks[0]));

    EXPECT_EQ(disks[1].model, "ST2000DM008-2FR1");
    EXPECT_EQ(disks[1].busType, "SATA");
    EXPECT_EQ(disks[1].mediaType, "HDD");
    EXPECT_EQ(disks[1].serialNumber, "ZFL1ABCD"); // from udev
    EXPECT_EQ(disks[1].manufacturer, std::nullopt);
    EXPECT_EQ(disks[1].physicalSectorSize, 4096);
    EXPECT_EQ(disks[1].logicalSectorSize, 512);
    EXPECT_FALSE(needsAhciMode(disks[1]));

    EXPECT_EQ(disks[2].busType, "USB");
    EXPECT_EQ(disks[2].manufacturer, "SanDisk");
}

TEST(LinuxBackendTest, AmdLaptop) {
    const Detection detected = detect(recordedMachine("amd-laptop"), kRenoirCpuid);
    ASSERT_TRUE(detected.snapshot);
    const SystemSnapshot& s = *detected.snapshot;

    EXPECT_EQ(s.cpu->front().numberOfCores, 8);
    EXPECT_EQ(s.cpu->front().numberOfLogicalProcessors, 16);
    EXPECT_EQ(s.cpu->front().caption, "AMD64 Family 23 Model 96 Stepping 1");
    // The expected codename comes from the identification function, so this checks that the back
    // end passes on the right name and caption, and it follows when that function's answers
    // change.
    EXPECT_EQ(s.cpu->front().codename,
              identifyCpuCodename("AMD Ryzen 7 PRO 4750U with Radeon Graphics",
                                  "AMD64 Family 23 Model 96 Stepping 1"));
    EXPECT_EQ(s.motherboard->platform, "Laptop");
    EXPECT_EQ(s.motherboard->chipset, "AMD");
    EXPECT_EQ(boardBrand(*s.motherboard), "LENOVO");

    const auto& [gpuName, gpu] = s.gpu->entries().at(0);
    EXPECT_EQ(gpu.deviceId, "1002-1636");
    EXPECT_EQ(gpu.deviceType, kIntegratedGpu);
    // Later segments keep their padding: VGA_ stays VGA_.
    EXPECT_EQ(gpu.acpiPath, "\\_SB.PCI0.GP17.VGA_");
    EXPECT_EQ(gpu.pciPath, "PciRoot(0x0)/Pci(0x8,0x1)/Pci(0x0,0x0)");
    EXPECT_EQ(gpu.above4GDecode, "1");
    EXPECT_EQ(gpu.barType, "0"); // resizable, but left at 256 MiB

    // The panel's EDID has no name: the monitor goes by its connector; no mode list, so the
    // preferred timing gives the resolution.
    ASSERT_EQ(s.monitor->size(), 1u);
    const MonitorInfo* panel = s.monitor->find("eDP-1");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->connectorType, "eDP");
    EXPECT_EQ(panel->resolution, "2560x1440");
    EXPECT_EQ(panel->size, "17.7");
    EXPECT_EQ(panel->connectedGpu, gpuName);
    ASSERT_TRUE(panel->edid);
    // The connector name serves as the key in the monitor list, while the EDID record keeps its
    // own name unset.
    EXPECT_EQ(panel->edid->friendlyName, std::nullopt);

    const AudioDevice* codec = s.audio->find("Realtek ALC257");
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->acpiPath, "\\_SB.PCI0.GP17.AZAL");
    EXPECT_EQ(codec->pciPath, "PciRoot(0x0)/Pci(0x8,0x1)/Pci(0x0,0x6)");

    const auto& [wifiName, wifi] = s.network->entries().at(0);
    // The PCI subclass in decimal: 0x80, other network controller, becomes 128. The wired adapter
    // of the desktop has subclass 0, Ethernet.
    EXPECT_EQ(wifi.subClass, "128");
    EXPECT_EQ(networkKindLabel(wifi, wifiName), "WiFi");

    // The SATA controller runs in RAID mode: its disk needs AHCI, and AHCI is off.
    ASSERT_EQ(s.disk->size(), 2u);
    EXPECT_EQ((*s.disk)[0].busType, "NVMe");
    EXPECT_EQ((*s.disk)[1].busType, "RAID");
    EXPECT_TRUE(needsAhciMode((*s.disk)[1]));
    EXPECT_EQ(s.ahci, false);
    EXPECT_EQ(s.secureBoot, false);
    EXPECT_EQ(s.csm, false);

    // Memory from udev's record of the DMI table; the empty slot is left out.
    ASSERT_EQ(s.memory->size(), 2u);
    EXPECT_EQ(memoryCapacityGb((*s.memory)[0]), 8);
    EXPECT_EQ(memoryTypeName((*s.memory)[0]), "DDR4");
    EXPECT_EQ((*s.memory)[0].manufacturer, "Samsung");
    EXPECT_EQ((*s.memory)[1].bankLabel, "P0 CHANNEL B");

    EXPECT_EQ(s.bluetooth->entries().at(0).second.deviceId, "8087-0029");
    EXPECT_EQ(s.hpet->acpiPath, "\\_SB.HPET");
}

TEST(LinuxBackendTest, InputDevicesFoldedPerPhysicalDevice) {
    ProbeHolder holder;
    const Json laptop = linuxInput(*recordedMachine("amd-laptop"), holder.probe);
    // The PS/2 keyboard by its ACPI ID; the touchpad's two input nodes as one I2C device.
    EXPECT_EQ(laptop, Json::parse(R"({
        "AT Translated Set 2 keyboard": {"Bus Type": "ACPI", "Device": "PNP0303",
                                         "Device Type": "PS/2"},
        "ELAN0672:00 04F3:3187 Mouse": {"Bus Type": "ACPI", "Device": "ELAN0672",
                                        "Device Type": "ELAN0672:00 04F3:3187 Mouse"}
    })"));
    const Json desktop = linuxInput(*recordedMachine("intel-desktop"), holder.probe);
    // The keyboard's two nodes as one USB device named from the USB ID list; the power
    // button is no input device Windows lists.
    EXPECT_EQ(desktop, Json::parse(R"({
        "Keyboard K120": {"Bus Type": "USB", "Device ID": "046D-C31C"}
    })"));
}

TEST(LinuxBackendTest, OverviewPassLeavesOutDevicePaths) {
    ProbeHolder holder(true);
    const auto files = recordedMachine("intel-desktop");
    const Json gpus = linuxGpus(*files, holder.probe);
    for (const auto& [name, gpu] : gpus.items()) {
        EXPECT_FALSE(gpu.contains("ACPI Path")) << name;
        EXPECT_FALSE(gpu.contains("PCI Path")) << name;
        // The BAR and memory-range state is read on both passes, as on Windows.
        EXPECT_TRUE(gpu.contains("Above4GDecode")) << name;
    }
    const Json cpus = linuxProcessors(*files, kCoffeeLakeCpuid, true, holder.diagnostics);
    // at() throws when the key is missing: on the overview pass the key is there with a null
    // value, unlike the device paths, whose keys are absent.
    EXPECT_TRUE(cpus.at(0).at("SIMD Features").is_null());
}

TEST(LinuxBackendTest, WhatOnlyRootReadsIsLeftOutAndSaid) {
    // Memory modules can come from the DMI table or from udev's record of it, so both are denied;
    // denying one could leave the other to answer.
    const auto user = std::make_shared<UserView>(
        recordedMachine("intel-desktop"),
        std::set<std::string>{"/sys/firmware/dmi/tables/DMI", "/run/udev/data/+dmi:id",
                              "/sys/class/dmi/id/board_name",
                              "/sys/firmware/efi/efivars/"
                              "SecureBoot-8be4df61-93ca-11d0-aa0d-00e098032b8c"});
    const Detection detected = detect(user, kCoffeeLakeCpuid);
    ASSERT_TRUE(detected.snapshot);
    const SystemSnapshot& s = *detected.snapshot;

    EXPECT_TRUE(s.memory->empty());
    EXPECT_EQ(s.motherboard->product, "");
    // The machine has Secure Boot on, as the first test shows. Unread, it comes out as off, and
    // the diagnostics line below is what tells the two apart.
    EXPECT_EQ(s.secureBoot, false);
    for (const auto& [name, gpu] : *s.gpu) {
        // Unset means not known, which differs from the "0" the integrated adapter gets when its
        // configuration space can be read in full.
        EXPECT_EQ(gpu.barType, std::nullopt) << name;
        EXPECT_TRUE(gpu.above4GDecode) << name; // the resource file is readable by all
    }
    const std::string& lines = detected.diagnostics;
    EXPECT_THAT(lines, HasSubstr("Linux: Memory leaves out: every memory module (module details "
                                 "need root"));
    EXPECT_THAT(lines, HasSubstr("Linux: Motherboard leaves out: board_name (readable by root "
                                 "only)"));
    EXPECT_THAT(lines, HasSubstr("Linux: GPU leaves out: Bar Type (the Resizable BAR capability "
                                 "needs root)\n"));
    EXPECT_THAT(lines, HasSubstr("Linux: SecureBoot leaves out: the SecureBoot EFI variable "
                                 "(readable by root only)"));
    // One line per category, however many devices miss the same thing.
    const auto first = lines.find("Linux: GPU leaves out");
    EXPECT_EQ(lines.find("Linux: GPU leaves out", first + 1), std::string::npos);

    // As root, nothing of that is missing.
    EXPECT_THAT(detect(recordedMachine("intel-desktop"), kCoffeeLakeCpuid).diagnostics,
                Not(HasSubstr("needs root")));
}

TEST(LinuxBackendTest, LinksNeverLeadOutsideTheRoot) {
    const fs::path base = fs::temp_directory_path() / "quelbo-linux-escape";
    fs::remove_all(base);
    const fs::path outside = base / "outside" / "0000:00:09.0";
    fs::create_directories(outside);
    // With vendor, device and class in place, the folder outside would pass for a display
    // controller. If the link were followed it would be listed, so the empty list below means the
    // link was refused.
    for (const auto& [file, value] :
         {std::pair{"vendor", "0x8086\n"}, std::pair{"device", "0x1234\n"},
          std::pair{"class", "0x030000\n"}}) {
        std::ofstream(outside / file) << value;
    }
    const fs::path root = base / "root";
    fs::create_directories(root / "sys/bus/pci/devices");
    // A relative target counts from the folder holding the link: four steps up from
    // sys/bus/pci/devices reach root, the fifth reaches base.
    fs::create_symlink("../../../../../outside/0000:00:09.0",
                       root / "sys/bus/pci/devices/0000:00:09.0");
    fs::create_symlink(outside / "vendor", root / "sys/vendor");

    const FolderKernelFiles files(root);
    EXPECT_TRUE(listPciFunctions(files).empty());
    EXPECT_EQ(files.read("/sys/vendor").status, ReadStatus::Missing);
    // No link here: the dots in the path itself must not climb above the root either.
    EXPECT_EQ(files.read("/../outside/0000:00:09.0/vendor").status, ReadStatus::Missing);
    EXPECT_EQ(files.resolve("/sys/bus/pci/devices/0000:00:09.0"), std::nullopt);
    // EXPECT rather than ASSERT above lets a failed check still reach this cleanup.
    fs::remove_all(base);
}

TEST(LinuxBackendTest, KernelAcpiPathsInTheProgramsForm) {
    // The first segment loses its padding underscore and later ones keep it: XHC_ stays. A
    // trailing line break is dropped, and text that does not start with a backslash gives an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        {"\\_SB_.PCI0.GFX0", "\\_SB.PCI0.GFX0"},
        {"\\_SB_.PCI0.XHC_.RHUB.HS01\n", "\\_SB.PCI0.XHC_.RHUB.HS01"},
        {"\\_SB_.PC00.S000", "\\_SB.PC00.S000"},
        {"\\_TZ_.TZ00", "\\_TZ.TZ00"},
        {"\\_SB_", "\\_SB"},
        {"PCI0.GFX0", ""},
        {"", ""},
    };
    for (const auto& [kernel, expected] : cases) {
        EXPECT_EQ(acpiPathFromKernel(kernel), expected) << kernel;
    }
}

TEST(LinuxBackendTest, BackendChoice) {
    using B = HardwareBackend;
    struct Case {
        bool windows;
        std::optional<std::string_view> requested;
        bool powerShellOnPath;
        B expected;
    };
    // The rules in order: Windows uses PowerShell even when linux is requested; elsewhere a
    // request wins, even for a PowerShell that is not on the path; without a request PowerShell is
    // used when found, otherwise Linux.
    const Case cases[] = {
        {true, "linux", false, B::PowerShell},       {false, "linux", true, B::Linux},
        {false, "powershell", false, B::PowerShell}, {false, std::nullopt, true, B::PowerShell},
        {false, std::nullopt, false, B::Linux},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseHardwareBackend(c.windows, c.requested, c.powerShellOnPath), c.expected)
            << c.windows << " " << c.requested.value_or("(unset)") << " " << c.powerShellOnPath;
    }
    // The names are case-sensitive, and an unknown one throws instead of falling back to a
    // default.
    EXPECT_THROW(chooseHardwareBackend(false, "Linux", false), std::invalid_argument);
}

// The PCI functions of the machine running the tests as the kernel's own tool lists them.
struct LspciFunction {
    std::string vendorDevice; // "8086:0d57"
    std::string classCode;    // "0600"
};

// Compares the list of PCI functions with an independent tool's on the real machine, then runs one
// full detection. What hardware there is cannot be known beforehand, so the expected values are
// gathered at run time.
TEST(LinuxBackendThisMachineTest, AgreesWithLspci) {
    const QString lspci = QStandardPaths::findExecutable(QStringLiteral("lspci"));
    if (lspci.isEmpty()) {
        GTEST_SKIP() << "lspci (pciutils) is not installed; scripts/setup.sh installs it";
    }
    // exists comes first because is_empty throws for a missing folder. GTEST_SKIP leaves the test,
    // so nothing below runs.
    if (!fs::exists("/sys/bus/pci/devices") || fs::is_empty("/sys/bus/pci/devices")) {
        GTEST_SKIP() << "this machine has no PCI functions in /sys/bus/pci/devices";
    }
    QProcess process;
    // -n prints numbers instead of names; -D prints the domain on every line, without which the
    // addresses would not match the 0000: form used as the key below.
    process.start(lspci, {QStringLiteral("-n"), QStringLiteral("-D")});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0);
    std::map<std::string, LspciFunction> expected;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        // "0000:00:02.0 0300: 8086:3e92 (rev 02)"
        const QList<QByteArray> words = line.split(' ');
        // Skips the empty piece after the last line break. Further words such as the revision are
        // ignored.
        if (words.size() >= 3) {
            // The class word ends in a colon: chopped(1) turns "0300:" into "0300".
            expected[words[0].toStdString()] = {words[2].toStdString(),
                                                words[1].chopped(1).toStdString()};
        }
    }
    ASSERT_FALSE(expected.empty());

    const FolderKernelFiles files("/");
    std::map<std::string, LspciFunction> found;
    for (const PciFunction& function : listPciFunctions(files)) {
        const std::string id = function.deviceId(); // "8086-3E92"
        // Brings the ID into lspci's form: "8086", a colon, then "3E92" from position 5 behind the
        // dash, all in lower case after the loop.
        std::string vendorDevice = id.substr(0, 4) + ":" + id.substr(5);
        for (char& c : vendorDevice) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        char classCode[8];
        // The class code has 24 bits; the lowest eight are the programming interface, which is not
        // part of lspci's class word. 0x030000 >> 8 is 0x300, padded to "0300"; the buffer holds
        // the four digits and the final zero byte.
        std::snprintf(classCode, sizeof classCode, "%04x", function.classCode >> 8);
        found[function.address] = {vendorDevice, classCode};

        // The ACPI path the back end hands out is the kernel's, in the program's form.
        std::ifstream node("/sys/bus/pci/devices/" + function.address + "/firmware_node/path");
        std::string kernelPath;
        // A function without a firmware node has no such file, and the read fails; then, and when
        // the text does not start with a backslash, the back end is expected to give no path.
        if (std::getline(node, kernelPath) && kernelPath.starts_with("\\")) {
            std::string programForm = kernelPath;
            // Repeats the conversion by hand instead of calling acpiPathFromKernel, so that an
            // error there cannot hide. Position 4 is the padding of the first segment: backslash,
            // _, S, B, _.
            if (programForm.size() >= 5 && programForm[4] == '_') {
                programForm.erase(4, 1); // "\_SB_." -> "\_SB."
            }
            EXPECT_EQ(acpiPathOf(files, function.sysfsPath), programForm) << function.address;
        } else {
            EXPECT_EQ(acpiPathOf(files, function.sysfsPath), std::nullopt) << function.address;
        }
    }
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& [address, function] : expected) {
        // ASSERT, because operator[] below would insert an empty entry for an unknown address.
        ASSERT_TRUE(found.contains(address)) << address;
        EXPECT_EQ(found[address].vendorDevice, function.vendorDevice) << address;
        EXPECT_EQ(found[address].classCode, function.classCode) << address;
    }

    // A whole detection of this machine gives a snapshot, whatever hardware it has.
    const Detection detected = detect(std::make_shared<FolderKernelFiles>("/"), nativeCpuid());
    ASSERT_TRUE(detected.snapshot);
    // A processor is the one part every machine has, so it is the category whose content can be
    // demanded here.
    EXPECT_TRUE(detected.snapshot->cpu && !detected.snapshot->cpu->empty());
}

} // namespace
} // namespace quelbo
