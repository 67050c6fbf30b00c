#!/usr/bin/env python3
"""Writes the recorded Linux machines of the back end's tests: for each, the few kernel files
(and the links between them) that the back end reads, laid out as on the machine below a folder
named after it. The binary files (PCI configuration space, DMI table, EFI variable) are built
here from their documented layouts; the EDIDs are real monitors' blocks.

Run it again after changing a machine: python3 build_machines.py
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Real monitors' EDID blocks, kept beside the project as hexadecimal dumps.
EDID_FOLDER = os.environ.get(
    "QUELBO_EDID_FOLDER", os.path.join(HERE, "..", "..", "..", "..", "..", "shared", "data", "edid"))


def edid_from_hex_file(name):
    path = os.path.join(EDID_FOLDER, name)
    text = open(path).read()
    digits = "".join(
        "".join(ch for ch in line if ch in "0123456789abcdefABCDEF")
        for line in text.splitlines()
        if line.strip() and all(ch in "0123456789abcdefABCDEF \t" for ch in line.strip()))
    return bytes.fromhex(digits)


class Machine:
    def __init__(self, name):
        self.root = os.path.join(HERE, name)
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)

    def path(self, machine_path):
        return os.path.join(self.root, machine_path.lstrip("/"))

    def write(self, machine_path, content):
        target = self.path(machine_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(target, mode) as f:
            f.write(content)

    def link(self, machine_path, machine_target):
        """A relative link, as sysfs makes them, so the tree works wherever it lies."""
        source = self.path(machine_path)
        os.makedirs(os.path.dirname(source), exist_ok=True)
        relative = os.path.relpath(self.path(machine_target), os.path.dirname(source))
        os.symlink(relative, source)

    def dmi_id(self, **fields):
        for key, value in fields.items():
            self.write("/sys/class/dmi/id/" + key, value + "\n")

    def host_bridge(self, domain_bus, acpi_path, uid):
        base = "/sys/devices/pci" + domain_bus
        self.write(base + "/firmware_node/path", acpi_path + "\n")
        self.write(base + "/firmware_node/uid", uid + "\n")

    def pci(self, chain, vendor, device, class_code, subsystem=(0, 0), driver=None,
            acpi=None, resources=(), config=None):
        """chain: the host bridge and the addresses down to the function."""
        path = "/sys/devices/" + "/".join(chain)
        address = chain[-1]
        self.link("/sys/bus/pci/devices/" + address, path)
        self.write(path + "/vendor", "0x%04x\n" % vendor)
        self.write(path + "/device", "0x%04x\n" % device)
        self.write(path + "/class", "0x%06x\n" % class_code)
        self.write(path + "/revision", "0x00\n")
        self.write(path + "/subsystem_vendor", "0x%04x\n" % subsystem[0])
        self.write(path + "/subsystem_device", "0x%04x\n" % subsystem[1])
        if driver:
            self.link(path + "/driver", "/sys/bus/pci/drivers/" + driver)
            # A driver folder holds its control files; git keeps no empty folder, and a
            # link into a missing folder would read as no driver at all.
            self.write("/sys/bus/pci/drivers/" + driver + "/uevent", "")
        if acpi:
            self.write(path + "/firmware_node/path", acpi + "\n")
        lines = []
        for start, end, flags in list(resources) + [(0, 0, 0)] * (13 - len(resources)):
            lines.append("0x%016x 0x%016x 0x%016x" % (start, end, flags))
        self.write(path + "/resource", "\n".join(lines) + "\n")
        # Only the display adapters' configuration space is read (for Resizable BAR).
        if config is not None:
            self.write(path + "/config", config)
        return path

    def usb(self, parent, name, vendor, product, product_name=None, device_class="00",
            interfaces=(), acpi=None):
        path = parent + "/" + name
        self.link("/sys/bus/usb/devices/" + name, path)
        self.write(path + "/idVendor", "%04x\n" % vendor)
        self.write(path + "/idProduct", "%04x\n" % product)
        self.write(path + "/bDeviceClass", device_class[0:2] + "\n")
        self.write(path + "/bDeviceSubClass", device_class[2:4] if len(device_class) > 2 else "00")
        self.write(path + "/bDeviceProtocol", device_class[4:6] if len(device_class) > 4 else "00")
        if product_name:
            self.write(path + "/product", product_name + "\n")
        if acpi:
            self.write(path + "/firmware_node/path", acpi + "\n")
        for index, (klass, driver) in enumerate(interfaces):
            interface = "%s/%s:1.%d" % (path, name, index)
            self.link("/sys/bus/usb/devices/%s:1.%d" % (name, index), interface)
            self.write(interface + "/bInterfaceClass", klass[0:2] + "\n")
            self.write(interface + "/bInterfaceSubClass", klass[2:4] + "\n")
            self.write(interface + "/bInterfaceProtocol", klass[4:6] + "\n")
            if driver:
                self.link(interface + "/driver", "/sys/bus/usb/drivers/" + driver)
                # A driver folder holds its control files; git keeps no empty folder, and a
                # link into a missing folder would read as no driver at all.
                self.write("/sys/bus/usb/drivers/" + driver + "/uevent", "")
        return path

    def block(self, name, device_path, disk_path, size_bytes, rotational, files=None,
              sector=(512, 512)):
        real = device_path + "/" + disk_path
        self.link("/sys/block/" + name, real)
        self.write(real + "/size", "%d\n" % (size_bytes // 512))
        self.write(real + "/queue/rotational", "%d\n" % rotational)
        self.write(real + "/queue/physical_block_size", "%d\n" % sector[0])
        self.write(real + "/queue/logical_block_size", "%d\n" % sector[1])
        self.link(real + "/device", device_path)
        for key, value in (files or {}).items():
            self.write(real + "/" + key, value + "\n")
        return real

    def nvme_disk(self, controller_path, size_bytes, model, serial, files=None):
        device = controller_path + "/nvme/nvme0"
        self.block("nvme0n1", device, "nvme0n1", size_bytes, 0, files)
        self.write(device + "/model", model + "\n")
        self.write(device + "/serial", serial + "\n")

    # A SCSI device's identity files (type 0 is a disk, 5 an optical drive); an optical drive
    # has no vendor file.
    def scsi_device(self, device_path, model, vendor=None, scsi_type=0):
        self.write(device_path + "/model", model + "\n")
        if vendor is not None:
            self.write(device_path + "/vendor", vendor + "\n")
        self.write(device_path + "/type", "%d\n" % scsi_type)

    def secure_boot(self, enabled):
        self.write("/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d0-aa0d-00e098032b8c",
                   bytes([6, 0, 0, 0, 1 if enabled else 0]))

    def connector(self, card_path, name, status, edid=b"", modes=()):
        path = card_path + "/" + name
        self.link("/sys/class/drm/" + name, path)
        self.write(path + "/status", status + "\n")
        self.write(path + "/edid", edid)
        self.write(path + "/modes", "".join(m + "\n" for m in modes))

    def sound_card(self, index, controller_path, codecs):
        card = "card%d" % index
        sound = controller_path + "/sound/" + card
        self.link("/sys/class/sound/" + card, sound)
        self.link(sound + "/device", controller_path)
        for address, (name, vendor_id, subsystem_id) in codecs.items():
            self.write("/proc/asound/%s/codec#%d" % (card, address),
                       "Codec: %s\nAddress: %d\nAFG Function Id: 0x1 (unsol 1)\n"
                       "Vendor Id: 0x%08x\nSubsystem Id: 0x%08x\nRevision Id: 0x100003\n"
                       % (name, address, vendor_id, subsystem_id))

    def net(self, name, device_path=None, address=None):
        if device_path is None:
            self.write("/sys/devices/virtual/net/%s/type" % name, "772\n")
            self.write("/sys/devices/virtual/net/%s/address" % name, "00:00:00:00:00:00\n")
            self.link("/sys/class/net/" + name, "/sys/devices/virtual/net/" + name)
            return
        self.link("/sys/class/net/" + name, device_path + "/net/" + name)
        self.link(device_path + "/net/" + name + "/device", device_path)
        if address is not None:
            self.write(device_path + "/net/" + name + "/address", address + "\n")

    def acpi_device(self, name, path, status="15"):
        self.write("/sys/bus/acpi/devices/%s/path" % name, path + "\n")
        self.write("/sys/bus/acpi/devices/%s/status" % name, status + "\n")

    def cpuinfo(self, vendor, family, model, stepping, name, cores, threads, flags):
        blocks = []
        for index in range(threads):
            blocks.append(
                "processor\t: %d\nvendor_id\t: %s\ncpu family\t: %d\nmodel\t\t: %d\n"
                "model name\t: %s\nstepping\t: %d\nphysical id\t: 0\nsiblings\t: %d\n"
                "core id\t\t: %d\ncpu cores\t: %d\nflags\t\t: %s\n"
                % (index, vendor, family, model, name, stepping, threads, index % cores, cores,
                   flags))
        self.write("/proc/cpuinfo", "\n".join(blocks) + "\n")

    def system(self, hostname, pretty_name, kernel):
        self.write("/proc/sys/kernel/hostname", hostname + "\n")
        self.write("/proc/sys/kernel/osrelease", kernel + "\n")
        self.write("/proc/sys/kernel/arch", "x86_64\n")
        self.write("/etc/os-release", 'PRETTY_NAME="%s"\nID=linux\n' % pretty_name)


def pci_config(vendor, device, class_code, rebar_size_code=None, express=True):
    """A 4096-byte configuration space as root reads it: the header, a PCI Express capability
    and, when asked, a Resizable BAR extended capability whose BAR 0 has the size 2^code MiB."""
    config = bytearray(4096)
    struct.pack_into("<HH", config, 0, vendor, device)
    struct.pack_into("<H", config, 6, 0x0010)  # status: capability list
    struct.pack_into("<I", config, 8, class_code << 8)
    if express:
        config[0x34] = 0x40
        config[0x40] = 0x10  # PCI Express capability, last in the list
    if rebar_size_code is not None:
        # Extended capability 0x0015 at 0x100, version 1, no next capability.
        struct.pack_into("<I", config, 0x100, 0x0015 | 1 << 16)
        struct.pack_into("<I", config, 0x104, 0x0003FFF0)  # sizes 1 MiB .. 8 GiB supported
        struct.pack_into("<I", config, 0x108, (1 << 5) | (rebar_size_code << 8))
    return bytes(config)


def smbios_type17(handle, size_mb, locator, bank, memory_type, speed, configured, maker, serial,
                  part):
    strings = [locator, bank, maker, serial, "Asset", part]
    body = bytearray(0x28)
    body[0] = 17
    body[1] = 0x28
    struct.pack_into("<H", body, 2, handle)
    struct.pack_into("<H", body, 0x0C, size_mb if size_mb < 0x7FFF else 0x7FFF)
    body[0x0E] = 0x09  # DIMM
    body[0x10] = 1
    body[0x11] = 2
    body[0x12] = memory_type
    struct.pack_into("<H", body, 0x15, speed)
    body[0x17] = 3
    body[0x18] = 4
    body[0x19] = 5
    body[0x1A] = 6
    if size_mb >= 0x7FFF:
        struct.pack_into("<I", body, 0x1C, size_mb)
    struct.pack_into("<H", body, 0x20, configured)
    if size_mb == 0:
        # An empty slot keeps its locators but has no maker data.
        strings = [locator, bank]
        body[0x17] = body[0x18] = body[0x19] = body[0x1A] = 0
    return bytes(body) + b"".join(s.encode() + b"\0" for s in strings) + b"\0"


def smbios_table(structures):
    end = bytes([127, 4, 0xFF, 0xFF]) + b"\0\0"
    bios = bytes([0, 0x18, 0, 0]) + bytes(0x14) + b"\0\0"
    return bios + b"".join(structures) + end


def intel_desktop():
    m = Machine("intel-desktop")
    root = "pci0000:00"
    m.host_bridge("0000:00", "\\_SB_.PCI0", "0")
    m.pci([root, "0000:00:00.0"], 0x8086, 0x3E30, 0x060000, (0x1043, 0x8694))
    m.pci([root, "0000:00:01.0"], 0x8086, 0x1901, 0x060400, driver="pcieport",
          acpi="\\_SB_.PCI0.PEG0")
    gpu = m.pci([root, "0000:00:01.0", "0000:01:00.0"], 0x10DE, 0x2504, 0x030000,
                (0x1462, 0x397D), driver="nvidia", acpi="\\_SB_.PCI0.PEG0.PEGP",
                resources=[(0xA2000000, 0xA2FFFFFF, 0x40200), (0x4000000000, 0x41FFFFFFFF,
                                                               0x14220c)],
                config=pci_config(0x10DE, 0x2504, 0x030000, rebar_size_code=13))
    gpu_audio = m.pci([root, "0000:00:01.0", "0000:01:00.1"], 0x10DE, 0x228E, 0x040300,
                      (0x1462, 0x397D), driver="snd_hda_intel")
    igpu = m.pci([root, "0000:00:02.0"], 0x8086, 0x3E92, 0x030000, (0x1043, 0x8694),
                 driver="i915", acpi="\\_SB_.PCI0.GFX0",
                 resources=[(0xA0000000, 0xA0FFFFFF, 0x140204), (0x90000000, 0x9FFFFFFF,
                                                                  0x14220c)],
                 config=pci_config(0x8086, 0x3E92, 0x030000))
    xhci = m.pci([root, "0000:00:14.0"], 0x8086, 0xA36D, 0x0C0330, (0x1043, 0x8694),
                 driver="xhci_hcd", acpi="\\_SB_.PCI0.XHC_")
    sata = m.pci([root, "0000:00:17.0"], 0x8086, 0xA352, 0x010601, (0x1043, 0x8694),
                 driver="ahci", acpi="\\_SB_.PCI0.SAT0")
    m.pci([root, "0000:00:1c.4"], 0x8086, 0xA33C, 0x060400, driver="pcieport",
          acpi="\\_SB_.PCI0.RP05")
    nvme = m.pci([root, "0000:00:1c.4", "0000:02:00.0"], 0x144D, 0xA808, 0x010802,
                 (0x144D, 0xA801), driver="nvme", acpi="\\_SB_.PCI0.RP05.PXSX")
    m.pci([root, "0000:00:1f.0"], 0x8086, 0xA305, 0x060100, (0x1043, 0x8694))
    hda = m.pci([root, "0000:00:1f.3"], 0x8086, 0xA348, 0x040300, (0x1043, 0x8724),
                driver="snd_hda_intel", acpi="\\_SB_.PCI0.HDAS")
    m.pci([root, "0000:00:1f.4"], 0x8086, 0xA323, 0x0C0500, (0x1043, 0x8694))
    lan = m.pci([root, "0000:00:1f.6"], 0x8086, 0x15BC, 0x020000, (0x1043, 0x8672),
                driver="e1000e", acpi="\\_SB_.PCI0.GLAN")

    card = gpu + "/drm/card0"
    m.connector(card, "card0-DP-1", "connected",
                edid_from_hex_file("Digital__Dell__DEL422D__00C8F0B99E5F.hex"),
                ["2560x1440", "1920x1080", "1280x720"])
    m.connector(card, "card0-HDMI-A-1", "connected",
                edid_from_hex_file("Digital__ASUS__AUS2721__7E21C077D513.hex"),
                ["1920x1080", "1680x1050", "1920x1080i"])
    m.connector(card, "card0-DP-2", "disconnected")
    m.connector(igpu + "/drm/card1", "card1-HDMI-A-2", "disconnected")

    m.sound_card(0, hda, {0: ("Realtek ALC1220", 0x10EC1220, 0x10438724),
                          2: ("Intel Kabylake HDMI", 0x80862809, 0x80860101)})
    m.sound_card(1, gpu_audio, {0: ("Nvidia GPU 9a HDMI/DP", 0x10DE009A, 0x1462397D)})

    m.net("lo")
    m.net("eno1", lan, "2c:f0:5d:7a:10:4e")

    usb1 = xhci + "/usb1"
    m.write(usb1 + "/idVendor", "1d6b\n")
    m.write(usb1 + "/idProduct", "0002\n")
    m.link("/sys/bus/usb/devices/usb1", usb1)
    m.usb(usb1, "1-14", 0x8087, 0x0AAA, None, "e00101", [("e00101", "btusb"), ("e00101", "btusb")],
          acpi="\\_SB_.PCI0.XHC_.RHUB.HS14")
    m.usb(usb1, "1-3", 0x046D, 0xC31C, "USB Keyboard", "000000", [("030101", "usbhid")],
          acpi="\\_SB_.PCI0.XHC_.RHUB.HS03")
    stick = m.usb(usb1, "1-4", 0x0781, 0x5581, "Ultra", "000000", [("080650", "usb-storage")],
                  acpi="\\_SB_.PCI0.XHC_.RHUB.HS04")

    m.write("/proc/bus/input/devices",
            "I: Bus=0019 Vendor=0000 Product=0001 Version=0000\n"
            'N: Name="Power Button"\n'
            "P: Phys=PNP0C0C/button/input0\n"
            "S: Sysfs=/devices/LNXSYSTM:00/LNXPWRBN:00/input/input0\n"
            "H: Handlers=kbd event0 \n\n"
            "I: Bus=0003 Vendor=046d Product=c31c Version=0110\n"
            'N: Name="Logitech USB Keyboard"\n'
            "S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/0003:046D:C31C.0001/input/input3\n"
            "H: Handlers=sysrq kbd leds event3 \n\n"
            "I: Bus=0003 Vendor=046d Product=c31c Version=0110\n"
            'N: Name="Logitech USB Keyboard Consumer Control"\n'
            "S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.1/0003:046D:C31C.0002/input/input4\n"
            "H: Handlers=kbd event4 \n\n")

    m.nvme_disk(nvme, 1000204886016, "Samsung SSD 970 EVO Plus 1TB            ",
                "S4EWNX0N123456A     ", {"wwid": "eui.0025385b91b0a1c2"})
    scsi = sata + "/ata1/host0/target0:0:0/0:0:0:0"
    m.scsi_device(scsi, "ST2000DM008-2FR1", "ATA     ")
    m.block("sda", scsi, "block/sda", 2000398934016, 1, {"dev": "8:0"}, (4096, 512))
    m.write("/run/udev/data/b8:0", "S:disk/by-id/ata-ST2000DM008\nE:ID_SERIAL_SHORT=ZFL1ABCD\n")
    usb_scsi = stick + "/1-4:1.0/host6/target6:0:0/6:0:0:0"
    m.scsi_device(usb_scsi, "Ultra           ", "SanDisk ")
    m.block("sdb", usb_scsi, "block/sdb", 30752636928, 1, {"dev": "8:16"})
    optical = sata + "/ata2/host1/target1:0:0/1:0:0:0"
    m.scsi_device(optical, "DVD RW DRU-870S", scsi_type=5)
    m.block("sr0", optical, "block/sr0", 1073741824, 1)
    m.write("/sys/devices/virtual/block/loop0/size", "8\n")
    m.link("/sys/block/loop0", "/sys/devices/virtual/block/loop0")

    m.dmi_id(bios_vendor="American Megatrends Inc.", bios_version="1401",
             board_vendor="ASUSTeK COMPUTER INC.", board_name="ROG STRIX Z390-E GAMING",
             sys_vendor="System manufacturer", product_name="System Product Name",
             chassis_type="3")
    m.write("/sys/firmware/acpi/pm_profile", "1\n")
    m.write("/sys/firmware/dmi/tables/DMI", smbios_table([
        smbios_type17(0x40, 16384, "ChannelA-DIMM1", "BANK 0", 0x1A, 3200, 2666, "Corsair",
                      "00000000", "CMK32GX4M2B3200C16"),
        smbios_type17(0x41, 0, "ChannelA-DIMM2", "BANK 1", 0x02, 0, 0, "", "", ""),
        smbios_type17(0x42, 16384, "ChannelB-DIMM1", "BANK 2", 0x1A, 3200, 2666, "Corsair",
                      "00000000", "CMK32GX4M2B3200C16"),
    ]))
    m.cpuinfo("GenuineIntel", 6, 158, 13, "Intel(R) Core(TM) i7-9700K CPU @ 3.60GHz", 8, 8,
              "fpu vme de pse tsc msr pae mce cx8 apic sep lm vmx sse4_1 sse4_2 avx avx2")
    m.write("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4900000\n")
    m.system("desk", "Ubuntu 24.04.1 LTS", "6.8.0-45-generic")
    m.secure_boot(True)
    m.acpi_device("PNP0103:00", "\\_SB_.PCI0.LPCB.HPET")
    m.acpi_device("PNP0C0C:00", "\\_SB_.PWRB")


def amd_laptop():
    m = Machine("amd-laptop")
    root = "pci0000:00"
    m.host_bridge("0000:00", "\\_SB_.PCI0", "0")
    m.pci([root, "0000:00:00.0"], 0x1022, 0x1630, 0x060000, (0x17AA, 0x5099))
    m.pci([root, "0000:00:02.2"], 0x1022, 0x1634, 0x060400, driver="pcieport",
          acpi="\\_SB_.PCI0.GPP2")
    wifi = m.pci([root, "0000:00:02.2", "0000:02:00.0"], 0x8086, 0x2723, 0x028000,
                 (0x8086, 0x0084), driver="iwlwifi", acpi="\\_SB_.PCI0.GPP2.WLAN")
    m.pci([root, "0000:00:02.4"], 0x1022, 0x1634, 0x060400, driver="pcieport",
          acpi="\\_SB_.PCI0.GPP4")
    nvme = m.pci([root, "0000:00:02.4", "0000:03:00.0"], 0x1E0F, 0x0001, 0x010802,
                 (0x1E0F, 0x0001), driver="nvme", acpi="\\_SB_.PCI0.GPP4.NVME")
    m.pci([root, "0000:00:08.1"], 0x1022, 0x1635, 0x060400, driver="pcieport",
          acpi="\\_SB_.PCI0.GP17")
    gpu = m.pci([root, "0000:00:08.1", "0000:04:00.0"], 0x1002, 0x1636, 0x030000,
                (0x17AA, 0x5099), driver="amdgpu", acpi="\\_SB_.PCI0.GP17.VGA_",
                resources=[(0x460000000, 0x46FFFFFFF, 0x14220c), (0xD0000000, 0xD01FFFFF,
                                                                  0x14220c)],
                config=pci_config(0x1002, 0x1636, 0x030000, rebar_size_code=8))
    hda = m.pci([root, "0000:00:08.1", "0000:04:00.6"], 0x1022, 0x15E3, 0x040300,
                (0x17AA, 0x5099), driver="snd_hda_intel", acpi="\\_SB_.PCI0.GP17.AZAL")
    m.pci([root, "0000:00:08.2"], 0x1022, 0x1635, 0x060400, driver="pcieport")
    raid = m.pci([root, "0000:00:08.2", "0000:05:00.0"], 0x1022, 0x7916, 0x010400,
                 (0x17AA, 0x5099), driver="ahci")
    m.pci([root, "0000:00:14.3"], 0x1022, 0x790E, 0x060100, (0x17AA, 0x5099))

    m.connector(gpu + "/drm/card0", "card0-eDP-1", "connected",
                edid_from_hex_file("Digital__BOE__BOE0B7C__9FD68B249F34.hex"))
    m.connector(gpu + "/drm/card0", "card0-HDMI-A-1", "disconnected")
    m.sound_card(1, hda, {0: ("Realtek ALC257", 0x10EC0257, 0x17AA5099)})

    m.net("lo")
    m.net("wlp2s0", wifi, "f4:4e:e3:0b:22:91")

    xhci = m.pci([root, "0000:00:08.1", "0000:04:00.3"], 0x1022, 0x1639, 0x0C0330,
                 (0x17AA, 0x5099), driver="xhci_hcd", acpi="\\_SB_.PCI0.GP17.XHC0")
    usb3 = xhci + "/usb3"
    m.usb(usb3, "3-3", 0x8087, 0x0029, None, "e00101", [("e00101", "btusb")],
          acpi="\\_SB_.PCI0.GP17.XHC0.RHUB.PRT3")

    m.write("/proc/bus/input/devices",
            "I: Bus=0011 Vendor=0001 Product=0001 Version=ab83\n"
            'N: Name="AT Translated Set 2 keyboard"\n'
            "S: Sysfs=/devices/platform/i8042/serio0/input/input3\n"
            "H: Handlers=sysrq kbd leds event3 \n\n"
            "I: Bus=0018 Vendor=04f3 Product=3187 Version=0100\n"
            'N: Name="ELAN0672:00 04F3:3187 Mouse"\n'
            "S: Sysfs=/devices/platform/AMDI0010:01/i2c-1/i2c-ELAN0672:00/0018:04F3:3187.0001/input/input9\n"
            "H: Handlers=mouse0 event9 \n\n"
            "I: Bus=0018 Vendor=04f3 Product=3187 Version=0100\n"
            'N: Name="ELAN0672:00 04F3:3187 Touchpad"\n'
            "S: Sysfs=/devices/platform/AMDI0010:01/i2c-1/i2c-ELAN0672:00/0018:04F3:3187.0001/input/input10\n"
            "H: Handlers=mouse1 event10 \n\n")
    m.acpi_device("PNP0303:00", "\\_SB_.PCI0.SBRG.PS2K")
    m.acpi_device("PNP0103:00", "\\_SB_.HPET")

    m.nvme_disk(nvme, 512110190592, "KBG40ZNS512G NVMe KIOXIA 512GB", "Y0SS10XXXX")
    scsi = raid + "/ata1/host0/target0:0:0/0:0:0:0"
    m.scsi_device(scsi, "CT1000MX500SSD1", "ATA     ")
    m.block("sda", scsi, "block/sda", 1000204886016, 0, {"dev": "8:0"})

    m.dmi_id(bios_vendor="LENOVO", bios_version="R1BET65W(1.34 )", board_vendor="LENOVO",
             board_name="20UDCTO1WW", sys_vendor="LENOVO", product_name="20UDCTO1WW",
             chassis_type="10")
    m.write("/sys/firmware/acpi/pm_profile", "2\n")
    m.write("/run/udev/data/+dmi:id",
            "E:MEMORY_ARRAY_NUM_DEVICES=2\n"
            "E:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_TYPE=DDR4\n"
            "E:MEMORY_DEVICE_0_LOCATOR=DIMM 0\nE:MEMORY_DEVICE_0_BANK_LOCATOR=P0 CHANNEL A\n"
            "E:MEMORY_DEVICE_0_SPEED_MTS=3200\nE:MEMORY_DEVICE_0_CONFIGURED_SPEED_MTS=3200\n"
            "E:MEMORY_DEVICE_0_MANUFACTURER=Samsung\nE:MEMORY_DEVICE_0_PART_NUMBER=M471A1K43DB1-CWE\n"
            "E:MEMORY_DEVICE_0_SERIAL_NUMBER=12345678\n"
            "E:MEMORY_DEVICE_1_PRESENT=0\nE:MEMORY_DEVICE_1_LOCATOR=DIMM 1\n"
            "E:MEMORY_DEVICE_2_SIZE=8589934592\nE:MEMORY_DEVICE_2_TYPE=DDR4\n"
            "E:MEMORY_DEVICE_2_LOCATOR=DIMM 0\nE:MEMORY_DEVICE_2_BANK_LOCATOR=P0 CHANNEL B\n"
            "E:MEMORY_DEVICE_2_CONFIGURED_SPEED_MTS=3200\nE:MEMORY_DEVICE_2_MANUFACTURER=Samsung\n")
    m.cpuinfo("AuthenticAMD", 23, 96, 1, "AMD Ryzen 7 PRO 4750U with Radeon Graphics", 8, 16,
              "fpu vme de pse tsc msr pae lm svm sse4_1 sse4_2 avx avx2")
    m.system("thinkpad", "Fedora Linux 40 (Workstation Edition)", "6.10.6-200.fc40.x86_64")
    m.secure_boot(False)


if __name__ == "__main__":
    intel_desktop()
    amd_laptop()
