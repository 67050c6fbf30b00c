#!/usr/bin/env python3
"""Composes the recorded machines of samples/ from the machine descriptions below.

Each machine becomes a folder of raw PowerShell outputs, byte for byte as Windows PowerShell 5.1
prints them (ConvertTo-Json with four-blank indentation, two blanks after each colon, nested
values aligned under their key, \\u0026-style escapes, CRLF line ends), and the answer list
answers.tsv that the stand-in powershell reads. Non-ASCII text is written as UTF-8, the console
encoding of the systems the stand-in runs on.

Run it after changing a description: python3 tools/compose_samples.py
The README of each machine is written by hand and is not touched here.
"""

import math
import os
import re
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "samples")
EDIDS = os.path.join(ROOT, "..", "shared", "data", "edid")

# ---------------------------------------------------------------- ConvertTo-Json as PS 5.1


def escape(text):
    out = []
    for ch in text:
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch in "&'<>":
            out.append("\\u%04x" % ord(ch))
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append("\\u%04x" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def value(v, column):
    """The JSON of v whose first character stands at `column`; nested lines are aligned to it."""
    if v is None:
        return "null"
    if v is True:
        return "true"
    if v is False:
        return "false"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return repr(v)
    if isinstance(v, str):
        return escape(v)
    inner = " " * (column + 4)
    if isinstance(v, dict):
        if not v:
            return "{\r\n\r\n" + " " * column + "}"
        lines = []
        for key, item in v.items():
            head = inner + escape(key) + ":  "
            lines.append(head + value(item, len(head)))
        return "{\r\n" + ",\r\n".join(lines) + "\r\n" + " " * column + "}"
    if isinstance(v, list):
        if not v:
            return "[\r\n\r\n" + " " * column + "]"
        lines = [inner + value(item, column + 4) for item in v]
        return "[\r\n" + ",\r\n".join(lines) + "\r\n" + " " * column + "]"
    raise TypeError(type(v))


def to_json(v):
    """ConvertTo-Json of a pipeline: nothing for none, a bare object for one, a list otherwise."""
    if isinstance(v, list) and not v:
        return ""
    if isinstance(v, list) and len(v) == 1:
        v = v[0]
    return value(v, 0) + "\r\n"


def to_json_input_object(v):
    """ConvertTo-Json -InputObject @(...): a list stays a list even with one element."""
    return value(v, 0) + "\r\n"


def lines(*texts):
    return "".join(t + "\r\n" for t in texts)


# ---------------------------------------------------------------- Windows facts

CLASS_GUIDS = {
    "Display": "{4d36e968-e325-11ce-bfc1-08002be10318}",
    "Net": "{4d36e972-e325-11ce-bfc1-08002be10318}",
    "MEDIA": "{4d36e96c-e325-11ce-bfc1-08002be10318}",
    "System": "{4d36e97d-e325-11ce-bfc1-08002be10318}",
    "USB": "{36fc9e60-c465-11cf-8056-444553540000}",
    "HDC": "{4d36e96a-e325-11ce-bfc1-08002be10318}",
    "SCSIAdapter": "{4d36e97b-e325-11ce-bfc1-08002be10318}",
    "DiskDrive": "{4d36e967-e325-11ce-bfc1-08002be10318}",
    "Monitor": "{4d36e96e-e325-11ce-bfc1-08002be10318}",
    "AudioEndpoint": "{c166523c-fe0c-4a94-a586-f1a80cfbbf3e}",
    "Bluetooth": "{e0cbf06c-cd8b-4647-bb8a-263b43f0f974}",
    "HIDClass": "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}",
    "Keyboard": "{4d36e96b-e325-11ce-bfc1-08002be10318}",
    "Mouse": "{4d36e96f-e325-11ce-bfc1-08002be10318}",
    "Processor": "{50127dc3-0f36-415e-a6cc-4cb3be910b65}",
    "SoftwareDevice": "{62f9c741-b25a-46ce-b54c-9bccce08b6f2}",
    "Biometric": "{53d29ef7-377c-4d14-864b-eb3a85769359}",
    "Volume": "{71a27cdd-812a-11d0-bec7-08002be2092f}",
    "Camera": "{ca3e7ab9-b4c3-4ae6-8251-579ef933890f}",
    "Firmware": "{f2e7dd72-6468-4e36-b6f1-6488f42c1b52}",
}

# The order in which PowerShell 5.1 prints the keys of the inventory script's hashtable (hash
# order, not the order written).
PNP_KEY_ORDER = ["Description", "HardwareID", "ConfigManagerErrorCode", "Name", "PNPDeviceID",
                 "Service", "PNPClass", "ClassGuid"]
PROPERTY_KEY_ORDER = ["SubClass", "DeviceDescription", "LocationPaths"]
EDID_KEY_ORDER = ["EDID", "HardwareID", "FriendlyName"]


def pci_hardware_ids(instance_id, class_code):
    part = instance_id.split("\\")[1]
    without_rev = re.sub(r"&REV_[0-9A-F]+$", "", part)
    ven_dev = "&".join(part.split("&")[:2])
    return ["PCI\\" + part, "PCI\\" + without_rev, "PCI\\" + ven_dev + "&CC_" + class_code,
            "PCI\\" + ven_dev + "&CC_" + class_code[:4]]


class Device:
    def __init__(self, cls, name, instance_id, service=None, hardware_ids=None, cc=None,
                 pci=None, acpi=None, subclass=None, bus_desc=None, parent=None, description=None,
                 error=0, extra_paths=()):
        self.cls = cls
        self.name = name
        self.instance_id = instance_id
        self.service = service
        if hardware_ids is None:
            if cc is not None:
                hardware_ids = pci_hardware_ids(instance_id, cc)
            else:
                hardware_ids = [instance_id.rsplit("\\", 1)[0]]
        self.hardware_ids = hardware_ids
        self.pci = pci
        self.acpi = acpi
        self.subclass = subclass
        self.bus_desc = bus_desc
        self.parent = parent
        self.description = description if description is not None else name
        self.error = error
        self.extra_paths = list(extra_paths)

    def entity(self):
        e = {
            "Name": self.name,
            "PNPClass": self.cls,
            "PNPDeviceID": self.instance_id,
            "ClassGuid": CLASS_GUIDS.get(self.cls),
            "Description": self.description,
            "HardwareID": ", ".join(self.hardware_ids).lstrip("{").rstrip("}"),
            "Service": self.service,
            "ConfigManagerErrorCode": self.error,
        }
        return {k: e[k] for k in PNP_KEY_ORDER}

    def properties(self):
        paths = [p for p in [self.pci, self.acpi] if p] + self.extra_paths
        info = {
            "LocationPaths": paths if paths else "",
            "SubClass": self.subclass if self.subclass is not None else "",
            "DeviceDescription": self.bus_desc if self.bus_desc else "",
        }
        return {k: info[k] for k in PROPERTY_KEY_ORDER}


def load_edid(file_name):
    with open(os.path.join(EDIDS, file_name)) as f:
        return [int(x, 16) for x in f.read().split()]


def char_codes(text, length):
    codes = [ord(c) for c in text][:length]
    return codes + [0] * (length - len(codes))


class Monitor:
    """A connected monitor: its PnP entity, WMI records, registry EDID and the adapter it hangs on."""

    def __init__(self, instance_id, edid_file, friendly_name, connector, adapter, refresh,
                 modes, serial, entity_name, registry_friendly_name=None, name_codes=True):
        self.instance_id = instance_id
        self.edid = load_edid(edid_file)
        self.friendly_name = friendly_name
        self.connector = connector
        self.adapter = adapter
        self.refresh = refresh
        self.modes = modes
        self.serial = serial
        self.entity_name = entity_name
        self.registry_friendly_name = registry_friendly_name
        self.name_codes = name_codes
        self.pnp_code = instance_id.split("\\")[1]

    def wmi_instance_name(self):
        # WMI gives the instance part in lower case and appends the instance number.
        enum, code, inst = self.instance_id.split("\\")
        return "\\".join([enum, code, inst.lower().replace("uid", "UID")]) + "_0"

    def device(self):
        return Device("Monitor", self.entity_name, self.instance_id, service="monitor",
                      hardware_ids=["MONITOR\\" + self.pnp_code], parent=self.adapter.instance_id,
                      description=self.entity_name)


# ---------------------------------------------------------------- composing a machine


class Composer:
    def __init__(self, name):
        self.folder = os.path.join(SAMPLES, name)
        self.rows = []
        if os.path.isdir(self.folder):
            for entry in os.listdir(self.folder):
                path = os.path.join(self.folder, entry)
                if entry in ("README.md",):
                    continue
                if os.path.isdir(path):
                    shutil.rmtree(path)
                else:
                    os.remove(path)
        os.makedirs(self.folder, exist_ok=True)

    def answer(self, kind, text, instance_id="-", exit_code=0, stderr=None, file_name=None):
        if file_name is None:
            file_name = kind + (".json" if text.lstrip().startswith(("{", "[")) else ".txt")
        path = os.path.join(self.folder, file_name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
        err_name = "-"
        if stderr is not None:
            err_name = os.path.splitext(file_name)[0] + ".err.txt"
            with open(os.path.join(self.folder, err_name), "wb") as f:
                f.write(stderr.encode("utf-8"))
        self.rows.append((kind, instance_id, str(exit_code), file_name, err_name))

    def device_answer(self, kind, instance_id, text, extension):
        safe = re.sub(r"[^A-Za-z0-9]+", "_", instance_id).strip("_")
        self.answer(kind, text, instance_id, file_name="%s/%s.%s" % (kind, safe, extension))

    def write_list(self, title):
        with open(os.path.join(self.folder, "answers.tsv"), "w", newline="\n") as f:
            f.write("# %s: the recorded answers the stand-in powershell gives.\n" % title)
            f.write("# query\tinstance ID\texit code\tstandard output\tstandard error\n")
            for row in self.rows:
                f.write("\t".join(row) + "\n")


def memory_range(start, end, cs_name):
    text = "0x%X-0x%X" % (start, end)
    return {
        "Caption": text,
        "Description": text,
        "InstallDate": None,
        "Name": text,
        "Status": "OK",
        "CreationClassName": "Win32_DeviceMemoryAddress",
        "CSCreationClassName": "Win32_ComputerSystem",
        "CSName": cs_name,
        "EndingAddress": end,
        "StartingAddress": start,
        "MemoryType": "ReadWrite",
        "PSComputerName": None,
        "CimClass": "root/cimv2:Win32_DeviceMemoryAddress",
        "CimInstanceProperties": [
            "Caption = \"%s\"" % text, "Description = \"%s\"" % text, "InstallDate",
            "Name = \"%s\"" % text, "Status = \"OK\"",
            "CreationClassName = \"Win32_DeviceMemoryAddress\"",
            "CSCreationClassName = \"Win32_ComputerSystem\"", "CSName = \"%s\"" % cs_name,
            "EndingAddress = %d" % end, "StartingAddress = %d" % start,
            "MemoryType = \"ReadWrite\""],
        "CimSystemProperties": "Microsoft.Management.Infrastructure.CimSystemProperties",
    }


def compose(m):
    c = Composer(m["folder"])
    devices = m["devices"] + [mon.device() for mon in m["monitors"]]

    c.answer("pnp-inventory", to_json([d.entity() for d in devices]))
    c.answer("bios", to_json(m["bios"]))
    c.answer("processors", to_json(m["processors"]))
    c.answer("base-board", to_json(m["base_board"]))
    c.answer("computer-system", to_json(m["computer_system"]))
    c.answer("operating-system", to_json(m["operating_system"]))
    c.answer("memory-modules", to_json(m["memory"]))
    c.answer("physical-disks", to_json(m["disks"]))
    c.answer("secure-boot", lines("1" if m["secure_boot"] else "0"))
    c.answer("csm", lines("1" if m["csm"] else "0"))
    c.answer("ahci", to_json({"Start": m["storahci_start"]}))

    # Every device answers the property and parent queries, as Windows would.
    for d in devices:
        c.device_answer("device-properties", d.instance_id, to_json(d.properties()), "json")
        parent = d.parent
        if parent is None:
            bus = d.instance_id.split("\\")[0]
            parent = {"PCI": "ACPI\\PNP0A08\\0", "ACPI": "ACPI_HAL\\PNP0C08\\0"}.get(
                bus, "HTREE\\ROOT\\0")
        c.device_answer("parent-device", d.instance_id, lines(parent), "txt")

    # Display adapters: BAR types and memory ranges.
    for d, bar, ranges in m["display_resources"]:
        c.device_answer("bar-types", d.instance_id, lines(str(bar)), "txt")
        records = [memory_range(s, e, m["computer_system"]["Name"]) for s, e in ranges]
        c.device_answer("device-memory-addresses", d.instance_id, to_json(records), "json")

    monitors = m["monitors"]
    identity = []
    connections = []
    source_modes = []
    registry = []
    for mon in monitors:
        e = mon.edid
        name = mon.friendly_name
        identity.append({
            "Active": True,
            "InstanceName": mon.wmi_instance_name(),
            "ManufacturerName": char_codes(mon.pnp_code[:3], 16),
            "ProductCodeID": char_codes("%02X%02X" % (e[11], e[10]), 16),
            "SerialNumberID": char_codes(mon.serial, 16),
            "UserFriendlyName": char_codes(name, 13) if mon.name_codes else None,
            "UserFriendlyNameLength": 13 if mon.name_codes else 0,
            "WeekOfManufacture": e[16],
            "YearOfManufacture": e[17] + 1990,
            "MaxHorizontalImageSize": e[21],
            "MaxVerticalImageSize": e[22],
            "CurrentHorizontalResolution": mon.modes[0][0],
            "CurrentVerticalResolution": mon.modes[0][1],
            "CurrentRefreshRate": mon.refresh,
        })
        connections.append({
            "Active": True,
            "InstanceName": mon.wmi_instance_name(),
            "VideoOutputTechnology": mon.connector,
            "PSComputerName": None,
            "CimClass": "root/wmi:WmiMonitorConnectionParams",
            "CimInstanceProperties": ["Active = True",
                                      "InstanceName = \"%s\"" % mon.wmi_instance_name().replace("\\", "\\\\"),
                                      "VideoOutputTechnology = %d" % mon.connector],
            "CimSystemProperties": "Microsoft.Management.Infrastructure.CimSystemProperties",
        })
        source_modes.append({
            "Active": True,
            "InstanceName": mon.wmi_instance_name(),
            "MonitorSourceModes": [{"HorizontalActivePixels": h, "VerticalActivePixels": v}
                                   for h, v in mon.modes],
            "NumOfMonitorSourceModes": len(mon.modes),
            "PreferredMonitorSourceModeIndex": 0,
        })
        registry.append({
            "HardwareID": "MONITOR\\" + mon.pnp_code,
            "FriendlyName": mon.registry_friendly_name,
            "EDID": ", ".join(str(b) for b in e),
        })
    for stale in m.get("stale_displays", []):
        registry.append(stale)
    registry = [{k: r[k] for k in EDID_KEY_ORDER} for r in registry]
    c.answer("monitor-identity", to_json_input_object(identity))
    c.answer("monitor-connections", to_json(connections))
    c.answer("monitor-source-modes", to_json_input_object(source_modes))
    c.answer("edid-registry", to_json(registry))
    c.write_list(m["title"])


def expected_size(mon):
    h, v = mon.edid[21], mon.edid[22]
    return "%.1f" % math.sqrt((h / 2.54) ** 2 + (v / 2.54) ** 2)


# ---------------------------------------------------------------- the machines

def endpoint(name, guid, codec):
    return Device("AudioEndpoint", name, "SWD\\MMDEVAPI\\{0.0.0.00000000}.{%s}" % guid,
                  hardware_ids=["MMDEVAPI\\AudioEndpoints"], parent=codec.instance_id.rsplit("\\", 1)[0] + "\\" + codec.instance_id.rsplit("\\", 1)[1].lower(),
                  service=None)


def render_endpoint(name, guid, codec, render=True):
    prefix = "{0.0.0.00000000}" if render else "{0.0.1.00000000}"
    return Device("AudioEndpoint", name, "SWD\\MMDEVAPI\\%s.{%s}" % (prefix, guid),
                  hardware_ids=["MMDEVAPI\\AudioEndpoints"],
                  parent=codec.instance_id.rsplit("\\", 1)[0] + "\\" +
                  codec.instance_id.rsplit("\\", 1)[1].lower())


def acpi_device(name, instance_id, acpi, service=None, cls="System"):
    return Device(cls, name, instance_id, service=service,
                  hardware_ids=["ACPI\\" + instance_id.split("\\")[1], "*" + instance_id.split("\\")[1]],
                  acpi=acpi)


def gib(n):
    return n * 1024 * 1024 * 1024


def intel_desktop():
    cs_name = "DESKTOP-7Q2M4KD"
    igpu = Device("Display", "Intel(R) UHD Graphics 770",
                  "PCI\\VEN_8086&DEV_A780&SUBSYS_86941043&REV_04\\3&11583659&0&10",
                  service="igfxn", cc="030000", pci="PCIROOT(0)#PCI(0200)",
                  acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(GFX0)", subclass=0)
    dgpu = Device("Display", "NVIDIA GeForce RTX 4090",
                  "PCI\\VEN_10DE&DEV_2684&SUBSYS_889D1043&REV_A1\\4&2283F625&0&0008",
                  service="nvlddmkm", cc="030000", pci="PCIROOT(0)#PCI(0100)#PCI(0000)",
                  acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(PEG1)#ACPI(PEGP)", subclass=0)
    hda = Device("System", "High Definition Audio 控制器",
                 "PCI\\VEN_8086&DEV_7A50&SUBSYS_88821043&REV_11\\3&11583659&0&FB",
                 service="HDAudBus", cc="040300", pci="PCIROOT(0)#PCI(1F03)",
                 acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(HDAS)", subclass=3)
    nv_hda = Device("MEDIA", "High Definition Audio 控制器",
                    "PCI\\VEN_10DE&DEV_22BA&SUBSYS_889D1043&REV_A1\\4&2283F625&0&0108",
                    service="HDAudBus", cc="040300", pci="PCIROOT(0)#PCI(0100)#PCI(0001)",
                    acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(PEG1)#ACPI(PEGP)", subclass=3)
    codec = Device("MEDIA", "Realtek High Definition Audio",
                   "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0897&SUBSYS_10438882&REV_1003\\4&2F7B6E4F&0&0001",
                   service="IntcAzAudAddService",
                   hardware_ids=["HDAUDIO\\FUNC_01&VEN_10EC&DEV_0897&SUBSYS_10438882&REV_1003",
                                 "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0897&SUBSYS_10438882"],
                   parent="PCI\\VEN_8086&DEV_7A50&SUBSYS_88821043&REV_11\\3&11583659&0&fb")
    nv_codec = Device("MEDIA", "NVIDIA High Definition Audio",
                      "HDAUDIO\\FUNC_01&VEN_10DE&DEV_00A5&SUBSYS_1043889D&REV_1001\\5&2C0C8F9&0&0001",
                      service="NVHDA",
                      hardware_ids=["HDAUDIO\\FUNC_01&VEN_10DE&DEV_00A5&SUBSYS_1043889D&REV_1001",
                                    "HDAUDIO\\FUNC_01&VEN_10DE&DEV_00A5&SUBSYS_1043889D"],
                      parent="PCI\\VEN_10DE&DEV_22BA&SUBSYS_889D1043&REV_A1\\4&2283f625&0&0108")
    intel_codec = Device("MEDIA", "英特尔(R) 显示器音频",
                         "INTELAUDIO\\FUNC_01&VEN_8086&DEV_2818&SUBSYS_80860101&REV_1000\\5&1E0A7A4C&0&0201",
                         service="IntcDAud",
                         hardware_ids=["INTELAUDIO\\FUNC_01&VEN_8086&DEV_2818&SUBSYS_80860101&REV_1000"],
                         parent="PCI\\VEN_8086&DEV_7A50&SUBSYS_88821043&REV_11\\3&11583659&0&fb")
    dell = Monitor("DISPLAY\\DEL422D\\5&1A8B6E2B&0&UID4353", "Digital__Dell__DEL422D__00C8F0B99E5F.hex",
                   "DELL U2722D", 10, dgpu, 60,
                   [(2560, 1440), (1920, 1080), (1920, 1200), (1680, 1050), (1280, 1024),
                    (1280, 720), (1024, 768), (800, 600), (640, 480)],
                   "8RDFHK3", "通用即插即用监视器")
    benq = Monitor("DISPLAY\\BNQ78A7\\4&B5E4B8B&0&UID8388688",
                   "Digital__BenQ__BNQ78A7__0C050B28C3EA.hex", "BenQ GL2450H", 5, igpu, 60,
                   [(1920, 1080), (1680, 1050), (1600, 900), (1440, 900), (1280, 1024),
                    (1280, 720), (1024, 768), (800, 600), (720, 576), (720, 480), (640, 480)],
                   "F3E01234SL0", "通用即插即用监视器")
    devices = [
        Device("Processor", "13th Gen Intel(R) Core(TM) i7-13700K", "ACPI\\GENUINEINTEL_-_INTEL64_FAMILY_6_MODEL_183_-_13TH_GEN_INTEL(R)_CORE(TM)_I7-13700K\\_0",
               service="intelppm", hardware_ids=["ACPI\\GenuineIntel_-_Intel64_Family_6_Model_183_-_13th_Gen_Intel(R)_Core(TM)_i7-13700K", "*GenuineIntel_-_Intel64_Family_6_Model_183"]),
        Device("System", "Intel(R) Z790 LPC/eSPI Controller - 7A04",
               "PCI\\VEN_8086&DEV_7A04&SUBSYS_88821043&REV_11\\3&11583659&0&F8", service="msisadrv",
               cc="060100", pci="PCIROOT(0)#PCI(1F00)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(LPCB)", subclass=1),
        Device("System", "Intel(R) SMBUS - 7A23",
               "PCI\\VEN_8086&DEV_7A23&SUBSYS_88821043&REV_11\\3&11583659&0&FC", cc="0C0500",
               pci="PCIROOT(0)#PCI(1F04)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(SBUS)", subclass=5),
        Device("System", "Intel(R) SPI (flash) Controller - 7A24",
               "PCI\\VEN_8086&DEV_7A24&SUBSYS_88821043&REV_11\\3&11583659&0&FD", cc="0C8000",
               pci="PCIROOT(0)#PCI(1F05)", subclass=128),
        Device("System", "Intel(R) Host Bridge/DRAM Registers - A700",
               "PCI\\VEN_8086&DEV_A700&SUBSYS_86941043&REV_01\\3&11583659&0&00", cc="060000",
               pci="PCIROOT(0)#PCI(0000)", acpi="ACPI(_SB_)#ACPI(PC00)", subclass=0),
        Device("System", "Intel(R) PCI Express Root Port #1 - A70D",
               "PCI\\VEN_8086&DEV_A70D&SUBSYS_86941043&REV_01\\3&11583659&0&08", service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(0100)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(PEG1)", subclass=4),
        hda,
        acpi_device("高精度事件计时器", "ACPI\\PNP0103\\0", "ACPI(_SB_)#ACPI(PC00)#ACPI(LPCB)#ACPI(HPET)"),
        acpi_device("系统 CMOS/实时时钟", "ACPI\\PNP0B00\\0", "ACPI(_SB_)#ACPI(PC00)#ACPI(LPCB)#ACPI(RTC_)"),
        acpi_device("电源按钮", "ACPI\\PNP0C0C\\2&DABA3FF&1", "ACPI(_SB_)#ACPI(PWRB)"),
        Device("System", "Microsoft ACPI-Compliant System", "ACPI_HAL\\PNP0C08\\0", service="ACPI",
               hardware_ids=["ACPI_HAL\\PNP0C08", "*PNP0C08"]),
        Device("System", "复合总线枚举器", "ROOT\\COMPOSITEBUS\\0000", service="CompositeBus",
               hardware_ids=["ROOT\\CompositeBus"]),
        igpu, dgpu,
        Device("Display", "Microsoft 基本显示适配器", "ROOT\\BasicDisplay\\0000", service="BasicDisplay",
               hardware_ids=["ROOT\\BasicDisplay"]),
        nv_hda, codec, nv_codec, intel_codec,
        render_endpoint("扬声器 (Realtek(R) Audio)", "a1b2c3d4-5e6f-4a70-8b91-2c3d4e5f6a7b", codec),
        render_endpoint("Realtek Digital Output (Realtek(R) Audio)", "3f9e1c2b-7d44-4e1a-9a6b-0c8d2e4f6a81", codec),
        render_endpoint("麦克风 (Realtek(R) Audio)", "8c7b6a59-4e3d-4c2b-a1f0-9e8d7c6b5a49", codec, render=False),
        render_endpoint("DELL U2722D (NVIDIA High Definition Audio)", "5d2a9e17-3b6c-4f08-8e21-7a4c9b3d1e60", nv_codec),
        Device("Net", "Intel(R) Ethernet Controller (3) I225-V",
               "PCI\\VEN_8086&DEV_15F3&SUBSYS_87D21043&REV_03\\6&2CB3D0D1&0&000000E8",
               service="e2fexpress", cc="020000", pci="PCIROOT(0)#PCI(1C02)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(RP03)#ACPI(PXSX)", subclass=0),
        Device("Net", "WAN Miniport (IP)", "SWD\\MSRRAS\\MS_NDISWANIP", service="NdisWan",
               hardware_ids=["ms_ndiswanip"]),
        Device("Net", "Microsoft Kernel Debug Network Adapter", "ROOT\\KDNIC\\0000", service="kdnic",
               hardware_ids=["root\\kdnic"]),
        Device("HDC", "标准 SATA AHCI 控制器",
               "PCI\\VEN_8086&DEV_7A62&SUBSYS_88821043&REV_11\\3&11583659&0&B8", service="storahci",
               cc="010601", pci="PCIROOT(0)#PCI(1700)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(SAT0)", subclass=6),
        Device("SCSIAdapter", "标准 NVM Express 控制器",
               "PCI\\VEN_144D&DEV_A80A&SUBSYS_A801144D&REV_00\\4&2A8E6F31&0&00E8", service="stornvme",
               cc="010802", pci="PCIROOT(0)#PCI(0600)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(PEG0)#ACPI(PEGP)", subclass=8),
        Device("SCSIAdapter", "Microsoft Storage Spaces Controller", "ROOT\\SPACEPORT\\0000",
               service="spaceport", hardware_ids=["Root\\Spaceport"]),
        Device("DiskDrive", "Samsung SSD 980 PRO 1TB",
               "SCSI\\DISK&VEN_NVME&PROD_SAMSUNG_SSD_980\\5&1A6C7E5&0&000000", service="disk",
               hardware_ids=["SCSI\\DiskNVMe____Samsung_SSD_980_PRO_1TB5B2QGXA7", "SCSI\\DiskNVMe____"]),
        Device("DiskDrive", "ST2000DM008-2FR102",
               "SCSI\\DISK&VEN_&PROD_ST2000DM008-2FR1\\4&2D9A4A1&0&020000", service="disk",
               hardware_ids=["SCSI\\DiskST2000DM008-2FR102__________0001", "SCSI\\Disk"]),
        Device("USB", "Intel(R) USB 3.20 可扩展主机控制器 - 1.20 (Microsoft)",
               "PCI\\VEN_8086&DEV_7A60&SUBSYS_88821043&REV_11\\3&11583659&0&A0", service="USBXHCI",
               cc="0C0330", pci="PCIROOT(0)#PCI(1400)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)", subclass=3),
        Device("USB", "USB 根集线器(USB 3.0)", "USB\\ROOT_HUB30\\4&1F3E5C2A&0&0", service="USBHUB3",
               hardware_ids=["USB\\ROOT_HUB30&VID8086&PID7A60&REV0011", "USB\\ROOT_HUB30&VID8086&PID7A60", "USB\\ROOT_HUB30"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)#ACPI(RHUB)"),
        Device("USB", "USB 大容量存储设备", "USB\\VID_0781&PID_5581\\4C530001230718117083", service="USBSTOR",
               hardware_ids=["USB\\VID_0781&PID_5581&REV_0100", "USB\\VID_0781&PID_5581"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(3)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)#ACPI(RHUB)#ACPI(HS03)", bus_desc="SanDisk 3.2Gen1"),
        Device("USB", "USB Composite Device", "USB\\VID_046D&PID_C52B\\5&2A4E1C77&0&9", service="usbccgp",
               hardware_ids=["USB\\VID_046D&PID_C52B&REV_2411", "USB\\VID_046D&PID_C52B"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(9)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)#ACPI(RHUB)#ACPI(HS09)", bus_desc="USB Receiver"),
        Device("HIDClass", "USB 输入设备", "USB\\VID_046D&PID_C52B&MI_00\\6&1B2C3D4E&0&0000", service="HidUsb",
               hardware_ids=["USB\\VID_046D&PID_C52B&REV_2411&MI_00", "USB\\VID_046D&PID_C52B&MI_00"]),
        Device("HIDClass", "USB 输入设备", "USB\\VID_046D&PID_C52B&MI_01\\6&1B2C3D4E&0&0001", service="HidUsb",
               hardware_ids=["USB\\VID_046D&PID_C52B&REV_2411&MI_01", "USB\\VID_046D&PID_C52B&MI_01"]),
        Device("HIDClass", "符合 HID 标准的用户控制设备", "HID\\VID_046D&PID_C52B&MI_01&COL02\\7&3A1F2B4C&0&0001",
               service="HidUsb", hardware_ids=["HID\\VID_046D&PID_C52B&REV_2411&MI_01&Col02"]),
        Device("Keyboard", "HID Keyboard Device", "HID\\VID_046D&PID_C52B&MI_00\\7&2D7E6F3A&0&0000",
               service="kbdhid", hardware_ids=["HID\\VID_046D&PID_C52B&REV_2411&MI_00"]),
        Device("Mouse", "符合 HID 标准的鼠标", "HID\\VID_046D&PID_C52B&MI_01&COL01\\7&3A1F2B4C&0&0000",
               service="mouhid", hardware_ids=["HID\\VID_046D&PID_C52B&REV_2411&MI_01&Col01"]),
        Device("SoftwareDevice", "Microsoft Radio Device Enumeration Bus", "SWD\\RADIO\\{3DB5895D-CC28-44B3-AD3D-6F01A782B8D2}",
               hardware_ids=["SWD\\RADIO"]),
    ]
    return {
        "folder": "intel-desktop",
        "title": "Intel desktop (ASUS TUF GAMING Z790-PLUS D4, Core i7-13700K, RTX 4090)",
        "devices": devices,
        "monitors": [dell, benq],
        "display_resources": [
            (igpu, 0, [(0x6002000000, 0x6002FFFFFF), (0x4000000000, 0x400FFFFFFF)]),
            (dgpu, 8, [(0x7A000000, 0x7AFFFFFF), (0x6000000000, 0x600FFFFFFF),
                       (0x6010000000, 0x6011FFFFFF)]),
        ],
        "bios": {"Name": "1611", "Version": "ALASKA - 1072009", "Manufacturer": "American Megatrends Inc."},
        "processors": [{
            "Manufacturer": "GenuineIntel", "Name": "13th Gen Intel(R) Core(TM) i7-13700K",
            "NumberOfCores": 16, "NumberOfEnabledCore": 16, "NumberOfLogicalProcessors": 24,
            "ProcessorId": "BFEBFBFF000B0671", "ThreadCount": 24, "Family": 198,
            "Description": "Intel64 Family 6 Model 183 Stepping 1",
            "Caption": "Intel64 Family 6 Model 183 Stepping 1", "Architecture": 9,
            "DeviceID": "CPU0", "ProcessorType": 3, "SocketDesignation": "LGA1700",
            "MaxClockSpeed": 3400, "VirtualizationFirmwareEnabled": True}],
        "base_board": {"Manufacturer": "ASUSTeK COMPUTER INC.", "Model": None,
                       "Name": "基板", "Product": "TUF GAMING Z790-PLUS D4",
                       "SerialNumber": "230518745300123", "Tag": "Base Board", "Version": "Rev 1.xx"},
        "computer_system": {"Manufacturer": "ASUS", "Name": cs_name, "Model": "System Product Name",
                            "NumberOfProcessors": 1, "TotalPhysicalMemory": 34156851200,
                            "PCSystemType": 1, "CurrentTimeZone": 480},
        "operating_system": {"Caption": "Microsoft Windows 11 专业版", "CSName": cs_name,
                             "OSArchitecture": "64 位", "BuildNumber": "22631",
                             "SerialNumber": "00330-80000-00000-AA123"},
        "memory": [
            {"BankLabel": "BANK 0", "Capacity": gib(16), "ConfiguredClockSpeed": 3600,
             "DeviceLocator": "Controller0-DIMMA2", "Manufacturer": "Kingston", "MemoryType": 0,
             "PartNumber": "KF3600C18D4/16GX    ", "SerialNumber": "6E2B1A7C",
             "SMBIOSMemoryType": 26, "Speed": 3600},
            {"BankLabel": "BANK 2", "Capacity": gib(16), "ConfiguredClockSpeed": 3600,
             "DeviceLocator": "Controller1-DIMMB2", "Manufacturer": "Kingston", "MemoryType": 0,
             "PartNumber": "KF3600C18D4/16GX    ", "SerialNumber": "6E2B1B3D",
             "SMBIOSMemoryType": 26, "Speed": 3600}],
        "disks": [
            {"Model": "Samsung SSD 980 PRO 1TB", "BusType": "NVMe", "MediaType": "SSD",
             "Size": 1000204886016, "UniqueId": "eui.002538B521B0C3A1",
             "HealthStatus": "Healthy", "FriendlyName": "Samsung SSD 980 PRO 1TB",
             "Manufacturer": None, "SerialNumber": "0025_38B5_21B0_C3A1.", "PhysicalSectorSize": 512,
             "LogicalSectorSize": 512},
            {"Model": "ST2000DM008-2FR102", "BusType": "SATA", "MediaType": "HDD",
             "Size": 2000398934016, "UniqueId": "5000C500E5A1B2C3",
             "HealthStatus": "Healthy", "FriendlyName": "ST2000DM008-2FR102",
             "Manufacturer": None, "SerialNumber": "            ZFL4A1B2", "PhysicalSectorSize": 4096,
             "LogicalSectorSize": 512}],
        "secure_boot": True,
        "csm": False,
        "storahci_start": 0,
        # A television connected once over HDMI: still in the registry, no longer a monitor.
        "stale_displays": [{"HardwareID": "MONITOR\\SAM0F39", "FriendlyName": None,
                            "EDID": ", ".join(str(b) for b in load_edid("issue_fastfetch-1406_Samsung_SAM0F39.hex"))}],
    }


MACHINES = [intel_desktop]


def main():
    for build in MACHINES:
        m = build()
        compose(m)
        for mon in m["monitors"]:
            print("%s: %s size %s" % (m["folder"], mon.friendly_name, expected_size(mon)))


if __name__ == "__main__":
    main()
