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

import hashlib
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
    # Devices without a driver ("Other devices" in the Device Manager).
    "Unknown": "{4d36e97e-e325-11ce-bfc1-08002be10318}",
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


# ---------------------------------------------------------------- CPUID leaves
#
# What each recorded processor answers to CPUID, from the vendors' documented feature bits of its
# generation. Leaf 1 EAX (signature) and EDX come from the recorded ProcessorId, which Windows
# builds from them; the brand string leaves spell the recorded name.


def bits(*numbers):
    return sum(1 << n for n in numbers)


def vendor_registers(vendor):
    """EBX, EDX, ECX of leaf 0: the vendor text in that register order."""
    raw = vendor.encode("ascii")
    return [int.from_bytes(raw[i:i + 4], "little") for i in (0, 4, 8)]


# Leaf 1 ECX: SSE3 0, PCLMULQDQ 1, DTES64 2, MONITOR 3, DS-CPL 4, VMX 5, SMX 6, EIST 7, TM2 8,
# SSSE3 9, SDBG 11, FMA 12, CX16 13, xTPR 14, PDCM 15, PCID 17, SSE4.1 19, SSE4.2 20, x2APIC 21,
# MOVBE 22, POPCNT 23, TSC-Deadline 24, AES 25, XSAVE 26, OSXSAVE 27, AVX 28, F16C 29, RDRAND 30.
INTEL_CLIENT_LEAF1_ECX = bits(0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 17, 19, 20, 21, 22,
                              23, 24, 25, 26, 27, 28, 29, 30)
AMD_ZEN3_LEAF1_ECX = bits(0, 1, 3, 9, 12, 13, 19, 20, 22, 23, 25, 26, 27, 28, 29, 30)

# Leaf 7 subleaf 0 EBX: FSGSBASE 0, TSC_ADJUST 1, BMI1 3, AVX2 5, FDP_EXCPTN_ONLY 6, SMEP 7,
# BMI2 8, ERMS 9, INVPCID 10, PQM 12, FPU CS/DS deprecated 13, PQE 15, AVX512F 16, AVX512DQ 17,
# RDSEED 18, ADX 19, SMAP 20, AVX512_IFMA 21, CLFLUSHOPT 23, CLWB 24, PT 25, AVX512CD 28, SHA 29,
# AVX512BW 30, AVX512VL 31.
RAPTOR_LAKE_LEAF7 = [2, bits(0, 1, 3, 5, 6, 7, 8, 9, 10, 13, 18, 19, 20, 23, 24, 25, 29),
                     bits(2, 3, 4, 5, 7, 8, 9, 10, 22, 27, 28),
                     bits(10, 14, 15, 20, 26, 27, 28, 29, 31)]
TIGER_LAKE_LEAF7 = [0, bits(0, 1, 3, 5, 6, 7, 8, 9, 10, 13, 16, 17, 18, 19, 20, 21, 23, 24, 25,
                            28, 29, 30, 31),
                    bits(1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 22, 27, 28),
                    bits(8, 10, 20, 26, 27, 28, 29, 31)]
# Skylake's core as Comet Lake-U and Coffee Lake-S carry it: SGX 2 and MPX 14, TSX left off; EDX
# holds MD_CLEAR 10, IBRS/IBPB 26, STIBP 27, L1D_FLUSH 28, ARCH_CAPABILITIES 29 and SSBD 31 of
# the microcode updates.
SKYLAKE_CLIENT_LEAF7 = [0, bits(0, 1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 18, 19, 20, 23, 25), 0,
                        bits(10, 26, 27, 28, 29, 31)]
# Haswell: no RDSEED, ADX, SMAP or CLFLUSHOPT yet; HLE and RTM switched off by the microcode.
HASWELL_LEAF7 = [0, bits(0, 1, 3, 5, 7, 8, 9, 10, 13), 0, bits(10, 26, 27, 28, 31)]
ZEN3_LEAF7 = [0, bits(0, 3, 5, 7, 8, 9, 10, 12, 15, 18, 19, 20, 23, 24, 29),
              bits(2, 3, 4, 7, 9, 10, 22), bits(4)]

# Leaf 0x80000001 ECX: LAHF-SAHF 0, CmpLegacy 1, SVM 2, ExtApicSpace 3, AltMovCr8 4, ABM/LZCNT 5,
# SSE4a 6, MisAlignSse 7, PREFETCHW 8, OSVW 9, IBS 10, SKINIT 12, WDT 13, TCE 17, TopologyExt 22,
# PerfCtrExtCore 23, PerfCtrExtNB 24, DataBkptExt 26, PerfTsc 27, PerfCtrExtLLC 28,
# MwaitExtended 29, AdMskExtn 30. EDX: SYSCALL 11, NX 20, Page1GB 26, RDTSCP 27, LM 29, and on
# AMD the legacy bits it repeats from leaf 1.
INTEL_EXT1 = [0, 0, bits(0, 5, 8), bits(11, 20, 26, 27, 29)]
ZEN3_EXT1_ECX = bits(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 17, 22, 23, 24, 26, 27, 28, 29, 30)
ZEN3_EXT1_EDX = bits(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 20, 22, 23, 24, 25,
                     26, 27, 29)


def cpuid_leaves(record, max_basic, leaf1_ebx, leaf1_ecx, leaf7, max_extended, ext1):
    """(leaf, subleaf, EAX, EBX, ECX, EDX) rows of one processor."""
    processor_id = int(record["ProcessorId"], 16)
    signature, leaf1_edx = processor_id & 0xFFFFFFFF, processor_id >> 32
    vendor_ebx, vendor_edx, vendor_ecx = vendor_registers(record["Manufacturer"])
    amd = record["Manufacturer"] == "AuthenticAMD"
    brand = record["Name"].encode("ascii").ljust(48, b"\0")[:48]
    words = [int.from_bytes(brand[i:i + 4], "little") for i in range(0, 48, 4)]
    rows = [
        (0x0, 0, max_basic, vendor_ebx, vendor_ecx, vendor_edx),
        (0x1, 0, signature, leaf1_ebx, leaf1_ecx, leaf1_edx),
        (0x7, 0) + tuple(leaf7),
        # AMD repeats the vendor in the highest extended leaf's answer; Intel leaves it zero.
        (0x80000000, 0, max_extended) + ((vendor_ebx, vendor_ecx, vendor_edx) if amd else (0, 0, 0)),
        (0x80000001, 0, signature if amd else ext1[0], ext1[1], ext1[2], ext1[3]),
    ]
    for i, leaf in enumerate((0x80000002, 0x80000003, 0x80000004)):
        rows.append((leaf, 0) + tuple(words[i * 4:i * 4 + 4]))
    return rows


def cpuid_text(title, rows):
    out = ["# %s: the CPUID leaves its processor answers." % title,
           "# leaf subleaf EAX EBX ECX EDX, hexadecimal"]
    for row in rows:
        out.append(" ".join("%08X" % v for v in row))
    return "\n".join(out) + "\n"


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

    def machine_wide_answer(self, kind, text):
        """A machine-wide query's output, asked alone, and as the member of the joined run that
        holds it: the printed text as one JSON string (written as a document of its own; the
        stand-in puts it under the query's key)."""
        self.answer(kind, text)
        self.answer("joined-queries", escape(text), kind,
                    file_name="joined-queries/%s.json" % kind)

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


def network_addresses(devices):
    """Win32_NetworkAdapter's physical adapters (the PCI and USB ones and Bluetooth's PAN
    adapter) with a made-up but stable hardware address each, as Select-Object PNPDeviceID,
    MACAddress prints them."""
    adapters = []
    for d in devices:
        if d.cls != "Net" or not d.instance_id.startswith(("PCI\\", "USB\\", "BTH\\MS_BTHPAN")):
            continue
        digest = hashlib.sha256(d.instance_id.encode()).digest()
        # A unicast, universally administered address.
        octets = [digest[0] & 0xFC] + list(digest[1:6])
        adapters.append({"PNPDeviceID": d.instance_id,
                         "MACAddress": ":".join("%02X" % o for o in octets)})
    return adapters


def compose(m):
    c = Composer(m["folder"])
    devices = m["devices"] + [mon.device() for mon in m["monitors"]]

    c.answer("pnp-inventory", to_json([d.entity() for d in devices]))
    c.machine_wide_answer("bios", to_json(m["bios"]))
    c.machine_wide_answer("processors", to_json(m["processors"]))
    c.machine_wide_answer("base-board", to_json(m["base_board"]))
    c.machine_wide_answer("computer-system", to_json(m["computer_system"]))
    c.machine_wide_answer("operating-system", to_json(m["operating_system"]))
    c.machine_wide_answer("memory-modules", to_json(m["memory"]))
    c.machine_wide_answer("physical-disks", to_json(m["disks"]))
    c.machine_wide_answer("network-addresses", to_json(network_addresses(m["devices"])))
    c.machine_wide_answer("secure-boot", lines("1" if m["secure_boot"] else "0"))
    c.machine_wide_answer("csm", lines("1" if m["csm"] else "0"))
    c.machine_wide_answer("ahci", to_json({"Start": m["storahci_start"]}))

    # Every device answers the property and parent queries, as Windows would: asked alone, and
    # as its value in the batches' documents keyed by instance ID (written as a document of its
    # own; the stand-in indents it under its key).
    for d in devices:
        c.device_answer("device-properties", d.instance_id, to_json(d.properties()), "json")
        c.device_answer("device-properties-batch", d.instance_id, value(d.properties(), 0),
                        "json")
        parent = d.parent
        if parent is None:
            bus = d.instance_id.split("\\")[0]
            parent = {"PCI": "ACPI\\PNP0A08\\0", "ACPI": "ACPI_HAL\\PNP0C08\\0"}.get(
                bus, "HTREE\\ROOT\\0")
        c.device_answer("parent-device", d.instance_id, lines(parent), "txt")
        c.device_answer("parent-device-batch", d.instance_id, escape(parent), "json")

    # Display adapters: BAR types and memory ranges. The batch prints the BAR types through
    # Out-String and the ranges' two addresses, a bare object for a single range.
    for d, bar, ranges in m["display_resources"]:
        c.device_answer("bar-types", d.instance_id, lines(str(bar)), "txt")
        records = [memory_range(s, e, m["computer_system"]["Name"]) for s, e in ranges]
        c.device_answer("device-memory-addresses", d.instance_id, to_json(records), "json")
        addresses = [{"StartingAddress": s, "EndingAddress": e} for s, e in ranges]
        c.device_answer("display-resources-batch", d.instance_id, value({
            "BarTypes": lines(str(bar)),
            "MemoryRanges": (None if not addresses else
                             addresses[0] if len(addresses) == 1 else addresses),
        }, 0), "json")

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
    c.machine_wide_answer("monitor-identity", to_json_input_object(identity))
    c.machine_wide_answer("monitor-connections", to_json(connections))
    c.machine_wide_answer("monitor-source-modes", to_json_input_object(source_modes))
    c.machine_wide_answer("edid-registry", to_json(registry))
    c.write_list(m["title"])
    # Not a PowerShell answer: the leaves the program replays in place of its own processor.
    with open(os.path.join(c.folder, "cpuid-leaves.txt"), "w", newline="\n") as f:
        f.write(cpuid_text(m["title"], cpuid_leaves(m["processors"][0], **m["cpuid"])))


def expected_size(mon):
    h, v = mon.edid[21], mon.edid[22]
    return "%.1f" % math.sqrt((h / 2.54) ** 2 + (v / 2.54) ** 2)


# ---------------------------------------------------------------- the machines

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


# Win32_Processor, Win32_BaseBoard, Win32_ComputerSystem, Win32_OperatingSystem,
# Win32_PhysicalMemory and Get-PhysicalDisk records, their keys in the order Windows prints them.

def processor(manufacturer, name, cores, threads, processor_id, family, model, socket, max_clock,
              virtualization):
    return {"Manufacturer": manufacturer, "Name": name, "NumberOfCores": cores,
            "NumberOfEnabledCore": cores, "NumberOfLogicalProcessors": threads,
            "ProcessorId": processor_id, "ThreadCount": threads, "Family": family,
            "Description": model, "Caption": model, "Architecture": 9, "DeviceID": "CPU0",
            "ProcessorType": 3, "SocketDesignation": socket, "MaxClockSpeed": max_clock,
            "VirtualizationFirmwareEnabled": virtualization}


def base_board(manufacturer, name, product, serial, version):
    return {"Manufacturer": manufacturer, "Model": None, "Name": name, "Product": product,
            "SerialNumber": serial, "Tag": "Base Board", "Version": version}


def computer_system(manufacturer, name, model, memory, pc_system_type, time_zone):
    return {"Manufacturer": manufacturer, "Name": name, "Model": model, "NumberOfProcessors": 1,
            "TotalPhysicalMemory": memory, "PCSystemType": pc_system_type,
            "CurrentTimeZone": time_zone}


def operating_system(caption, cs_name, architecture, build, serial):
    return {"Caption": caption, "CSName": cs_name, "OSArchitecture": architecture,
            "BuildNumber": build, "SerialNumber": serial}


def memory_module(bank, capacity, speed, locator, manufacturer, part_number, serial,
                  memory_type=0, smbios_memory_type=26):
    """DDR4 by default (SMBIOS type 26; Win32's older MemoryType says 0, unknown). DDR3 is 24 in
    both, LPDDR3 29 in the SMBIOS type only."""
    return {"BankLabel": bank, "Capacity": capacity, "ConfiguredClockSpeed": speed,
            "DeviceLocator": locator, "Manufacturer": manufacturer, "MemoryType": memory_type,
            "PartNumber": part_number, "SerialNumber": serial,
            "SMBIOSMemoryType": smbios_memory_type, "Speed": speed}


def physical_disk(model, bus_type, media_type, size, unique_id, serial, physical_sector_size):
    return {"Model": model, "BusType": bus_type, "MediaType": media_type, "Size": size,
            "UniqueId": unique_id, "HealthStatus": "Healthy", "FriendlyName": model,
            "Manufacturer": None, "SerialNumber": serial,
            "PhysicalSectorSize": physical_sector_size, "LogicalSectorSize": 512}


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
        # The 700-series chipset's AWAC clock, listed beside the RTC the firmware keeps on.
        acpi_device("ACPI Wake Alarm", "ACPI\\ACPI000E\\2&DABA3FF&0", "ACPI(_SB_)#ACPI(AWAC)",
                    service="acpitime"),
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
        "processors": [processor(
            "GenuineIntel", "13th Gen Intel(R) Core(TM) i7-13700K", 16, 24, "BFEBFBFF000B0671", 198,
            "Intel64 Family 6 Model 183 Stepping 1", "LGA1700", 3400, True)],
        "base_board": base_board("ASUSTeK COMPUTER INC.", "基板", "TUF GAMING Z790-PLUS D4",
                                 "230518745300123", "Rev 1.xx"),
        "computer_system": computer_system("ASUS", cs_name, "System Product Name", 34156851200, 1,
                                           480),
        "operating_system": operating_system("Microsoft Windows 11 专业版", cs_name, "64 位", "22631",
                                             "00330-80000-00000-AA123"),
        "memory": [
            memory_module("BANK 0", gib(16), 3600, "Controller0-DIMMA2", "Kingston",
                          "KF3600C18D4/16GX    ", "6E2B1A7C"),
            memory_module("BANK 2", gib(16), 3600, "Controller1-DIMMB2", "Kingston",
                          "KF3600C18D4/16GX    ", "6E2B1B3D")],
        "disks": [
            physical_disk("Samsung SSD 980 PRO 1TB", "NVMe", "SSD", 1000204886016,
                          "eui.002538B521B0C3A1", "0025_38B5_21B0_C3A1.", 512),
            physical_disk("ST2000DM008-2FR102", "SATA", "HDD", 2000398934016, "5000C500E5A1B2C3",
                          "            ZFL4A1B2", 4096)],
        "secure_boot": True,
        "csm": False,
        "storahci_start": 0,
        "cpuid": {"max_basic": 0x20, "leaf1_ebx": 0x00800800, "leaf1_ecx": INTEL_CLIENT_LEAF1_ECX,
                  "leaf7": RAPTOR_LAKE_LEAF7, "max_extended": 0x80000008, "ext1": INTEL_EXT1},
        # A television connected once over HDMI: still in the registry, no longer a monitor.
        "stale_displays": [{"HardwareID": "MONITOR\\SAM0F39", "FriendlyName": None,
                            "EDID": ", ".join(str(b) for b in load_edid("issue_fastfetch-1406_Samsung_SAM0F39.hex"))}],
    }


def intel_laptop():
    cs_name = "LAPTOP-R4N8V2TS"
    igpu = Device("Display", "Intel(R) Iris(R) Xe Graphics",
                  "PCI\\VEN_8086&DEV_9A49&SUBSYS_380117AA&REV_01\\3&11583659&0&10",
                  service="igfxn", cc="030000", pci="PCIROOT(0)#PCI(0200)",
                  acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(GFX0)", subclass=0)
    hda = Device("System", "High Definition Audio Controller",
                 "PCI\\VEN_8086&DEV_A0C8&SUBSYS_380117AA&REV_20\\3&11583659&0&FB",
                 service="HDAudBus", cc="040380", pci="PCIROOT(0)#PCI(1F03)",
                 acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(HDAS)", subclass=3)
    codec = Device("MEDIA", "Realtek(R) Audio",
                   "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0257&SUBSYS_17AA3810&REV_1000\\4&3A6F1E2C&0&0001",
                   service="IntcAzAudAddService",
                   hardware_ids=["HDAUDIO\\FUNC_01&VEN_10EC&DEV_0257&SUBSYS_17AA3810&REV_1000",
                                 "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0257&SUBSYS_17AA3810"],
                   parent="PCI\\VEN_8086&DEV_A0C8&SUBSYS_380117AA&REV_20\\3&11583659&0&fb")
    display_audio = Device("MEDIA", "Intel(R) Display Audio",
                           "HDAUDIO\\FUNC_01&VEN_8086&DEV_2812&SUBSYS_80860101&REV_1000\\4&3A6F1E2C&0&0201",
                           service="IntcDAud",
                           hardware_ids=["HDAUDIO\\FUNC_01&VEN_8086&DEV_2812&SUBSYS_80860101&REV_1000"],
                           parent="PCI\\VEN_8086&DEV_A0C8&SUBSYS_380117AA&REV_20\\3&11583659&0&fb")
    panel = Monitor("DISPLAY\\LGD066E\\4&2A1B3C4D&0&UID8388688",
                    "Digital__LG_Display__LGD066E__9033ECD59E34.hex", "", 2147483648, igpu, 60,
                    [(1920, 1080), (1680, 1050), (1280, 1024), (1280, 720), (1024, 768),
                     (800, 600), (640, 480)],
                    "0", "Generic PnP Monitor", name_codes=False)
    bt = Device("Bluetooth", "Intel(R) Wireless Bluetooth(R)", "USB\\VID_8087&PID_0026\\5&1B4A2C3D&0&10",
                service="BTHUSB", hardware_ids=["USB\\VID_8087&PID_0026&REV_0002", "USB\\VID_8087&PID_0026"],
                pci="PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(10)",
                acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)#ACPI(RHUB)#ACPI(HS10)")
    devices = [
        Device("Processor", "11th Gen Intel(R) Core(TM) i5-1135G7 @ 2.40GHz",
               "ACPI\\GENUINEINTEL_-_INTEL64_FAMILY_6_MODEL_140_-_11TH_GEN_INTEL(R)_CORE(TM)_I5-1135G7_@_2.40GHZ\\_0",
               service="intelppm",
               hardware_ids=["ACPI\\GenuineIntel_-_Intel64_Family_6_Model_140_-_11th_Gen_Intel(R)_Core(TM)_i5-1135G7_@_2.40GHz", "*GenuineIntel_-_Intel64_Family_6_Model_140"]),
        Device("System", "Intel(R) LPC Controller/eSPI Controller - A082",
               "PCI\\VEN_8086&DEV_A082&SUBSYS_380117AA&REV_20\\3&11583659&0&F8", service="msisadrv",
               cc="060100", pci="PCIROOT(0)#PCI(1F00)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(LPCB)", subclass=1),
        Device("System", "Intel(R) SMBus - A0A3",
               "PCI\\VEN_8086&DEV_A0A3&SUBSYS_380117AA&REV_20\\3&11583659&0&FC", cc="0C0500",
               pci="PCIROOT(0)#PCI(1F04)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(SBUS)", subclass=5),
        Device("System", "Intel(R) Serial IO I2C Host Controller - A0E8",
               "PCI\\VEN_8086&DEV_A0E8&SUBSYS_380117AA&REV_20\\3&11583659&0&A8", service="iaLPSS2_I2C_TGL",
               cc="0C8000", pci="PCIROOT(0)#PCI(1500)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(I2C0)", subclass=128),
        Device("System", "Intel(R) Host Bridge/DRAM Registers - 9A14",
               "PCI\\VEN_8086&DEV_9A14&SUBSYS_380117AA&REV_01\\3&11583659&0&00", cc="060000",
               pci="PCIROOT(0)#PCI(0000)", acpi="ACPI(_SB_)#ACPI(PC00)", subclass=0),
        hda,
        acpi_device("High precision event timer", "ACPI\\PNP0103\\0", "ACPI(_SB_)#ACPI(PC00)#ACPI(LPCB)#ACPI(HPET)"),
        # Tiger Lake's AWAC clock with the legacy RTC switched off (the firmware's _STA hides
        # it, so Windows lists no PNP0B00), and the laptop's embedded controller.
        acpi_device("Microsoft ACPI-Compliant Embedded Controller", "ACPI\\PNP0C09\\0",
                    "ACPI(_SB_)#ACPI(PC00)#ACPI(LPCB)#ACPI(EC0_)"),
        acpi_device("ACPI Wake Alarm", "ACPI\\ACPI000E\\2&DABA3FF&0", "ACPI(_SB_)#ACPI(AWAC)",
                    service="acpitime"),
        acpi_device("ACPI Lid", "ACPI\\PNP0C0D\\2&DABA3FF&1", "ACPI(_SB_)#ACPI(LID0)"),
        acpi_device("ACPI Fixed Feature Button", "ACPI\\FIXEDBUTTON\\2&DABA3FF&1", None),
        igpu,
        codec, display_audio,
        render_endpoint("Speakers (Realtek(R) Audio)", "6b1f0c2e-93a4-4d5b-8e7f-1a2b3c4d5e6f", codec),
        render_endpoint("Headphones (Realtek(R) Audio)", "2c4e6a80-1b3d-4f5a-9c7e-8d6f4b2a0c1e", codec),
        render_endpoint("Microphone Array (Realtek(R) Audio)", "9e8d7c6b-5a49-4838-a726-15f4e3d2c1b0", codec, render=False),
        Device("Net", "Intel(R) Wi-Fi 6 AX201 160MHz",
               "PCI\\VEN_8086&DEV_A0F0&SUBSYS_02448086&REV_20\\3&11583659&0&A3", service="Netwtw10",
               cc="028000", pci="PCIROOT(0)#PCI(1403)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(CNVW)", subclass=128),
        Device("Net", "Bluetooth Device (Personal Area Network)", "BTH\\MS_BTHPAN\\6&2F0C9B1A&0&2",
               service="BthPan", hardware_ids=["BTH\\MS_BTHPAN"]),
        Device("Net", "WAN Miniport (IKEv2)", "SWD\\MSRRAS\\MS_AGILEVPNMINIPORT", service="RasAgileVpn",
               hardware_ids=["ms_agilevpnminiport"]),
        bt,
        Device("Bluetooth", "Microsoft Bluetooth Enumerator", "BTH\\MS_BTHBRB\\6&2F0C9B1A&0&1",
               service="BthEnum", hardware_ids=["BTH\\MS_BTHBRB"]),
        Device("SCSIAdapter", "Intel RST VMD Controller 9A0B",
               "PCI\\VEN_8086&DEV_9A0B&SUBSYS_00000000&REV_00\\3&11583659&0&70", service="iaStorVD",
               cc="010400", pci="PCIROOT(0)#PCI(0E00)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(VMD0)", subclass=4),
        Device("SCSIAdapter", "Standard NVM Express Controller",
               "PCI\\VEN_144D&DEV_A808&SUBSYS_A801144D&REV_00\\4&1C3F6D2A&0&0030", service="stornvme",
               cc="010802", pci="PCIROOT(0)#PCI(0600)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(PEG0)#ACPI(PEGP)", subclass=8),
        Device("DiskDrive", "SAMSUNG MZVLB512HAJQ-000H1",
               "SCSI\\DISK&VEN_NVME&PROD_SAMSUNG_MZVLB512\\5&3B1E6A2C&0&000000", service="disk",
               hardware_ids=["SCSI\\DiskNVMe____SAMSUNG_MZVLB512EXH7201Q", "SCSI\\DiskNVMe____"]),
        Device("DiskDrive", "ST1000LM035-1RK172",
               "SCSI\\DISK&VEN_INTEL&PROD_RAID_VOLUME\\4&1A2B3C4D&0&000100", service="disk",
               hardware_ids=["SCSI\\DiskIntel___Raid_Volume_____1.0_", "SCSI\\Disk"]),
        Device("USB", "Intel(R) USB 3.10 eXtensible Host Controller - 1.20 (Microsoft)",
               "PCI\\VEN_8086&DEV_A0ED&SUBSYS_380117AA&REV_20\\3&11583659&0&A0", service="USBXHCI",
               cc="0C0330", pci="PCIROOT(0)#PCI(1400)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)", subclass=3),
        Device("USB", "USB Root Hub (USB 3.0)", "USB\\ROOT_HUB30\\4&2B9E1D4C&0&0", service="USBHUB3",
               hardware_ids=["USB\\ROOT_HUB30&VID8086&PIDA0ED&REV0020", "USB\\ROOT_HUB30"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)", acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)#ACPI(RHUB)"),
        Device("HIDClass", "I2C HID Device", "ACPI\\ELAN0634\\4&2C6B1C0A&0", service="hidi2c",
               hardware_ids=["ACPI\\ELAN0634", "*ELAN0634", "ACPI\\PNP0C50", "*PNP0C50"],
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(I2C0)#ACPI(TPD0)"),
        Device("HIDClass", "HID-compliant touch pad", "HID\\ELAN0634&COL02\\5&2F4C1B6A&0&0001",
               service=None, hardware_ids=["HID\\ELAN0634&Col02", "HID\\VEN_ELAN&DEV_0634&Col02"]),
        Device("HIDClass", "HID-compliant vendor-defined device", "HID\\ELAN0634&COL03\\5&2F4C1B6A&0&0002",
               service=None, hardware_ids=["HID\\ELAN0634&Col03"]),
        Device("Mouse", "HID-compliant mouse", "HID\\ELAN0634&COL01\\5&2F4C1B6A&0&0000",
               service="mouhid", hardware_ids=["HID\\ELAN0634&Col01", "HID_DEVICE_SYSTEM_MOUSE"]),
        Device("Keyboard", "Standard PS/2 Keyboard", "ACPI\\PNP0303\\4&1D4B5A2E&0", service="i8042prt",
               hardware_ids=["ACPI\\LEN0071", "*PNP0303"]),
        Device("Biometric", "Synaptics UWP WBDI", "USB\\VID_06CB&PID_00FC\\5A1B3C2D4E6F", service="WUDFRd",
               hardware_ids=["USB\\VID_06CB&PID_00FC&REV_0000", "USB\\VID_06CB&PID_00FC"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(9)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(XHCI)#ACPI(RHUB)#ACPI(HS09)"),
        Device("MTD", "Realtek PCIE CardReader",
               "PCI\\VEN_10EC&DEV_522A&SUBSYS_380117AA&REV_01\\00000001004CE00000", service="RtsPer",
               cc="FF0000", pci="PCIROOT(0)#PCI(1C00)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PC00)#ACPI(RP01)#ACPI(PXSX)", subclass=0),
        Device("Camera", "Integrated Camera", "USB\\VID_174F&PID_244C&MI_00\\6&3A9F2E1&0&0000", service="usbvideo",
               hardware_ids=["USB\\VID_174F&PID_244C&REV_5420&MI_00", "USB\\VID_174F&PID_244C&MI_00"]),
    ]
    return {
        "folder": "intel-laptop",
        "title": "Intel laptop (Lenovo ThinkBook 15 G2 ITL, Core i5-1135G7, Iris Xe)",
        "devices": devices,
        "monitors": [panel],
        "display_resources": [
            (igpu, 0, [(0xA0000000, 0xA0FFFFFF), (0xB0000000, 0xBFFFFFFF)]),
        ],
        "bios": {"Name": "F1CN52WW", "Version": "LENOVO - 1", "Manufacturer": "LENOVO"},
        "processors": [processor(
            "GenuineIntel", "11th Gen Intel(R) Core(TM) i5-1135G7 @ 2.40GHz", 4, 8,
            "BFEBFBFF000806C1", 205, "Intel64 Family 6 Model 140 Stepping 1", "U3E1", 2419, False)],
        "base_board": base_board("LENOVO", "Base Board", "LNVNB161216", "PF2XK8MA",
                                 "SDK0J40697 WIN"),
        "computer_system": computer_system("LENOVO", cs_name, "20VE", 16954884096, 2, 60),
        "operating_system": operating_system("Microsoft Windows 11 Home", cs_name, "64-bit", "22621",
                                             "00342-21346-58273-AAOEM"),
        "memory": [
            memory_module("BANK 0", gib(8), 3200, "ChannelA-DIMM0", "Samsung",
                          "M471A1K43DB1-CWE    ", "00000000"),
            memory_module("BANK 2", gib(8), 3200, "ChannelB-DIMM0", "Samsung",
                          "M471A1K43DB1-CWE    ", "4A1C7E29")],
        "disks": [
            physical_disk("SAMSUNG MZVLB512HAJQ-000H1", "NVMe", "SSD", 512110190592,
                          "eui.0025388B91B2C4D5", "0025_388B_91B2_C4D5.", 512),
            physical_disk("ST1000LM035-1RK172", "RAID", "HDD", 1000204886016,
                          "{d8e8fca2-dc0f-896f-d7cb-b5e1c2a6f3b4}", "WL1B2C3D", 4096)],
        "secure_boot": True,
        "csm": False,
        "storahci_start": 3,
        "cpuid": {"max_basic": 0x1B, "leaf1_ebx": 0x00100800, "leaf1_ecx": INTEL_CLIENT_LEAF1_ECX,
                  "leaf7": TIGER_LAKE_LEAF7, "max_extended": 0x80000008, "ext1": INTEL_EXT1},
    }


def amd_desktop():
    cs_name = "DESKTOP-AMD5800"
    gpu = Device("Display", "AMD Radeon RX 6600",
                 "PCI\\VEN_1002&DEV_73FF&SUBSYS_E4471DA2&REV_C7\\6&1B7A5E3F&0&00000019",
                 service="amdkmdag", cc="030000", pci="PCIROOT(0)#PCI(0301)#PCI(0000)#PCI(0000)#PCI(0000)",
                 acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GPP8)#ACPI(SWUS)#ACPI(SWDS)#ACPI(VGA_)", subclass=0)
    hda = Device("System", "High Definition Audio 控制器",
                 "PCI\\VEN_1022&DEV_1487&SUBSYS_A1941849&REV_00\\4&3B9E2A1C&0&0341",
                 service="HDAudBus", cc="040300", pci="PCIROOT(0)#PCI(0801)#PCI(0004)",
                 acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GP17)#ACPI(AZAL)", subclass=3)
    gpu_hda = Device("MEDIA", "High Definition Audio 控制器",
                     "PCI\\VEN_1002&DEV_AB28&SUBSYS_AB281002&REV_00\\6&1B7A5E3F&0&01000019",
                     service="HDAudBus", cc="040300",
                     pci="PCIROOT(0)#PCI(0301)#PCI(0000)#PCI(0000)#PCI(0001)",
                     acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GPP8)#ACPI(SWUS)#ACPI(SWDS)#ACPI(HDAU)", subclass=3)
    codec = Device("MEDIA", "Realtek High Definition Audio",
                   "HDAUDIO\\FUNC_01&VEN_10EC&DEV_1220&SUBSYS_1849A194&REV_1001\\5&1E2D3C4B&0&0001",
                   service="HDAudAddService",
                   hardware_ids=["HDAUDIO\\FUNC_01&VEN_10EC&DEV_1220&SUBSYS_1849A194&REV_1001",
                                 "HDAUDIO\\FUNC_01&VEN_10EC&DEV_1220&SUBSYS_1849A194"],
                   parent="PCI\\VEN_1022&DEV_1487&SUBSYS_A1941849&REV_00\\4&3b9e2a1c&0&0341")
    gpu_codec = Device("MEDIA", "AMD High Definition Audio Device",
                       "HDAUDIO\\FUNC_01&VEN_1002&DEV_AA01&SUBSYS_00AA0100&REV_1008\\7&2A3B4C5D&0&0001",
                       service="AtiHDAudioService",
                       hardware_ids=["HDAUDIO\\FUNC_01&VEN_1002&DEV_AA01&SUBSYS_00AA0100&REV_1008"],
                       parent="PCI\\VEN_1002&DEV_AB28&SUBSYS_AB281002&REV_00\\6&1b7a5e3f&0&01000019")
    asus = Monitor("DISPLAY\\AUS2721\\5&3B6C2A1F&0&UID4352", "Digital__ASUS__AUS2721__7E21C077D513.hex",
                   "VG279QM", 5, gpu, 144,
                   [(1920, 1080), (1680, 1050), (1440, 900), (1280, 1024), (1280, 720),
                    (1024, 768), (800, 600), (720, 480), (640, 480)],
                   "N4LMQS123456", "通用即插即用监视器")
    devices = [
        Device("Processor", "AMD Ryzen 7 5800X 8-Core Processor             ",
               "ACPI\\AUTHENTICAMD_-_AMD64_FAMILY_25_MODEL_33_-_AMD_RYZEN_7_5800X_8-CORE_PROCESSOR_____________\\_0",
               service="amdppm", hardware_ids=["ACPI\\AuthenticAMD_-_AMD64_Family_25_Model_33_-_AMD_Ryzen_7_5800X_8-Core_Processor_____________", "*AuthenticAMD_-_AMD64_Family_25_Model_33"]),
        Device("System", "PCI 标准主机 CPU 桥", "PCI\\VEN_1022&DEV_1480&SUBSYS_A1941849&REV_00\\3&2411E6FE&0&00",
               cc="060000", pci="PCIROOT(0)#PCI(0000)", acpi="ACPI(_SB_)#ACPI(PCI0)", subclass=0),
        Device("System", "PCI 标准 ISA 桥", "PCI\\VEN_1022&DEV_790E&SUBSYS_790E1022&REV_51\\3&2411E6FE&0&A3",
               service="msisadrv", cc="060100", pci="PCIROOT(0)#PCI(1403)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SBRG)", subclass=1),
        Device("System", "AMD SMBus", "PCI\\VEN_1022&DEV_790B&SUBSYS_790B1022&REV_61\\3&2411E6FE&0&A0",
               service="amdsbs", cc="0C0500", pci="PCIROOT(0)#PCI(1400)", subclass=5),
        Device("System", "AMD GPIO Controller", "ACPI\\AMDI0030\\0", service="amdgpio2",
               hardware_ids=["ACPI\\AMDI0030", "*AMDI0030"], acpi="ACPI(_SB_)#ACPI(GPIO)"),
        Device("System", "PCI Express 根端口", "PCI\\VEN_1022&DEV_1483&SUBSYS_14531022&REV_00\\3&2411E6FE&0&19",
               service="pci", cc="060400", pci="PCIROOT(0)#PCI(0301)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GPP8)", subclass=4),
        hda,
        acpi_device("高精度事件计时器", "ACPI\\PNP0103\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(SBRG)#ACPI(HPET)"),
        acpi_device("系统 CMOS/实时时钟", "ACPI\\PNP0B00\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(SBRG)#ACPI(RTC0)"),
        Device("System", "Microsoft ACPI-Compliant System", "ACPI_HAL\\PNP0C08\\0", service="ACPI",
               hardware_ids=["ACPI_HAL\\PNP0C08", "*PNP0C08"]),
        gpu,
        gpu_hda, codec, gpu_codec,
        render_endpoint("扬声器 (Realtek High Definition Audio)", "4a7c2e91-0b3d-4e5f-8a6b-7c9d1e2f3a4b", codec),
        render_endpoint("Realtek Digital Output (Realtek High Definition Audio)", "e1d2c3b4-a596-4877-8695-a4b3c2d1e0f9", codec),
        render_endpoint("VG279QM (AMD High Definition Audio Device)", "0f1e2d3c-4b5a-4697-8877-66554433aa22", gpu_codec),
        Device("Net", "Realtek PCIe 2.5GbE Family Controller",
               "PCI\\VEN_10EC&DEV_8125&SUBSYS_81251849&REV_05\\01000000684CE00000", service="rt640x64",
               cc="020000", pci="PCIROOT(0)#PCI(0102)#PCI(0000)#PCI(0800)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GPP2)#ACPI(PTXH)#ACPI(RP08)#ACPI(PXSX)", subclass=0),
        Device("Net", "TP-Link Wireless USB Adapter", "USB\\VID_2357&PID_011E\\00E04C000001",
               service="rtwlanu", hardware_ids=["USB\\VID_2357&PID_011E&REV_0200", "USB\\VID_2357&PID_011E"]),
        Device("Net", "WAN Miniport (IPv6)", "SWD\\MSRRAS\\MS_NDISWANIPV6", service="NdisWan",
               hardware_ids=["ms_ndiswanipv6"]),
        Device("HDC", "标准 SATA AHCI 控制器",
               "PCI\\VEN_1022&DEV_7901&SUBSYS_10621849&REV_51\\4&3B9E2A1C&0&0241", service="storahci",
               cc="010601", pci="PCIROOT(0)#PCI(0801)#PCI(0002)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GP17)#ACPI(SATA)", subclass=6),
        Device("SCSIAdapter", "标准 NVM Express 控制器",
               "PCI\\VEN_15B7&DEV_5017&SUBSYS_501715B7&REV_01\\4&2E8A7C1B&0&0009", service="stornvme",
               cc="010802", pci="PCIROOT(0)#PCI(0101)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GPP0)#ACPI(NVME)", subclass=8),
        Device("DiskDrive", "WD_BLACK SN770 1TB", "SCSI\\DISK&VEN_NVME&PROD_WD_BLACK_SN770_1\\5&2C1A4E3B&0&000000",
               service="disk", hardware_ids=["SCSI\\DiskNVMe____WD_BLACK_SN770_1TB731100WD", "SCSI\\DiskNVMe____"]),
        Device("DiskDrive", "Samsung SSD 870 EVO 500GB", "SCSI\\DISK&VEN_&PROD_SAMSUNG_SSD_870\\4&1F2E3D4C&0&010000",
               service="disk", hardware_ids=["SCSI\\DiskSamsung_SSD_870_EVO_500GBSVT02B6Q", "SCSI\\Disk"]),
        Device("USB", "AMD USB 3.10 可扩展主机控制器 - 1.10 (Microsoft)",
               "PCI\\VEN_1022&DEV_149C&SUBSYS_7C561849&REV_00\\4&1A3C5E7F&0&0341", service="USBXHCI",
               cc="0C0330", pci="PCIROOT(0)#PCI(0801)#PCI(0003)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GP17)#ACPI(XHC0)", subclass=3),
        Device("USB", "USB 根集线器(USB 3.0)", "USB\\ROOT_HUB30\\5&2D4F6A8C&0&0", service="USBHUB3",
               hardware_ids=["USB\\ROOT_HUB30&VID1022&PID149C&REV0000", "USB\\ROOT_HUB30"],
               pci="PCIROOT(0)#PCI(0801)#PCI(0003)#USBROOT(0)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GP17)#ACPI(XHC0)#ACPI(RHUB)"),
        Device("Keyboard", "HID Keyboard Device", "HID\\VID_1532&PID_0227&MI_00\\8&1C2B3A4D&0&0000",
               service="kbdhid", hardware_ids=["HID\\VID_1532&PID_0227&REV_0200&MI_00"]),
        Device("Mouse", "HID-compliant mouse", "HID\\VID_1532&PID_0084&MI_00\\8&2F3E4D5C&0&0000",
               service="mouhid", hardware_ids=["HID\\VID_1532&PID_0084&REV_0200&MI_00"]),
    ]
    return {
        "folder": "amd-desktop",
        "title": "AMD desktop (ASRock B550 Steel Legend, Ryzen 7 5800X, Radeon RX 6600)",
        "devices": devices,
        "monitors": [asus],
        "display_resources": [
            (gpu, 16777224, [(0x7800000000, 0x79FFFFFFFF), (0x7A00000000, 0x7A001FFFFF),
                             (0xFCA00000, 0xFCAFFFFF)]),
        ],
        "bios": {"Name": "P3.10", "Version": "ALASKA - 1072009",
                 "Manufacturer": "American Megatrends International, LLC."},
        "processors": [processor(
            "AuthenticAMD", "AMD Ryzen 7 5800X 8-Core Processor             ", 8, 16,
            "178BFBFF00A20F12", 107, "AMD64 Family 25 Model 33 Stepping 2", "AM4", 3801, False)],
        "base_board": base_board("ASRock", "基板", "B550 Steel Legend", "M80-D5016500123", None),
        "computer_system": computer_system("To Be Filled By O.E.M.", cs_name,
                                           "To Be Filled By O.E.M.", 17108746240, 1, 480),
        "operating_system": operating_system("Microsoft Windows 10 专业版", cs_name, "64 位", "19045",
                                             "00331-10000-00001-AA456"),
        "memory": [
            memory_module("P0 CHANNEL A", gib(8), 3200, "DIMM 1", "Unknown", "F4-3200C16-8GVKB    ",
                          "00000000"),
            memory_module("P0 CHANNEL B", gib(8), 3200, "DIMM 1", "Unknown", "F4-3200C16-8GVKB    ",
                          "00000000")],
        "disks": [
            physical_disk("WD_BLACK SN770 1TB", "NVMe", "SSD", 1000204886016,
                          "eui.E8238FA6BF530001001B444A41C2D3E4",
                          "E823_8FA6_BF53_0001_001B_444A_41C2_D3E4.", 512),
            physical_disk("Samsung SSD 870 EVO 500GB", "SATA", "SSD", 500107862016,
                          "5002538F41A2B3C4", "S62ANJ0R123456A", 512)],
        "secure_boot": False,
        "csm": True,
        "storahci_start": 0,
        "cpuid": {"max_basic": 0x10, "leaf1_ebx": 0x00100800, "leaf1_ecx": AMD_ZEN3_LEAF1_ECX,
                  "leaf7": ZEN3_LEAF7, "max_extended": 0x80000020,
                  "ext1": [0, 0x20000000, ZEN3_EXT1_ECX, ZEN3_EXT1_EDX]},
    }


def cometlake_laptop():
    # A Huawei MateBook X Pro 2020 on Chinese Windows 10: its Tianma 3:2 panel, the WD SN730 and
    # the GeForce MX250 behind the first PCH root port as the 3D controller of an Optimus pair.
    cs_name = "LAPTOP-5QF2N8JD"
    subsys = "SUBSYS_3E0419E5"
    igpu = Device("Display", "Intel(R) UHD Graphics 620",
                  "PCI\\VEN_8086&DEV_9B41&%s&REV_02\\3&11583659&0&10" % subsys,
                  service="igfxn", cc="030000", pci="PCIROOT(0)#PCI(0200)",
                  acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0)", subclass=0)
    dgpu = Device("Display", "NVIDIA GeForce MX250",
                  "PCI\\VEN_10DE&DEV_1D13&%s&REV_A1\\4&2C3B1D5A&0&00E0" % subsys,
                  service="nvlddmkm", cc="030200", pci="PCIROOT(0)#PCI(1C00)#PCI(0000)",
                  acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP01)#ACPI(PXSX)", subclass=2)
    hda = Device("System", "High Definition Audio 控制器",
                 "PCI\\VEN_8086&DEV_02C8&%s&REV_00\\3&11583659&0&FB" % subsys,
                 service="HDAudBus", cc="040380", pci="PCIROOT(0)#PCI(1F03)",
                 acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(HDAS)", subclass=3)
    hda_parent = "PCI\\VEN_8086&DEV_02C8&%s&REV_00\\3&11583659&0&fb" % subsys
    codec = Device("MEDIA", "Realtek High Definition Audio",
                   "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_19E53E04&REV_1000\\4&2E8C5F1A&0&0001",
                   service="IntcAzAudAddService",
                   hardware_ids=["HDAUDIO\\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_19E53E04&REV_1000",
                                 "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_19E53E04"],
                   parent=hda_parent)
    display_audio = Device("MEDIA", "英特尔(R) 显示器音频",
                           "INTELAUDIO\\FUNC_01&VEN_8086&DEV_280B&SUBSYS_80860101&REV_1000\\4&2E8C5F1A&0&0201",
                           service="IntcDAud",
                           hardware_ids=["INTELAUDIO\\FUNC_01&VEN_8086&DEV_280B&SUBSYS_80860101&REV_1000"],
                           parent=hda_parent)
    panel = Monitor("DISPLAY\\TLX1388\\4&2D5E7A1B&0&UID8388688",
                    "Digital__Tianma_XM__TLX1388__6E2550006FBA.hex", "", 2147483648, igpu, 60,
                    [(3000, 2000), (2560, 1600), (2400, 1600), (1920, 1280), (1920, 1080),
                     (1680, 1050), (1280, 1024), (1280, 800), (1024, 768), (800, 600), (640, 480)],
                    "0", "通用即插即用监视器", name_codes=False)
    bt = Device("Bluetooth", "英特尔(R) 无线 Bluetooth(R)", "USB\\VID_8087&PID_0026\\5&2A1F3B6C&0&10",
                service="BTHUSB", hardware_ids=["USB\\VID_8087&PID_0026&REV_0002", "USB\\VID_8087&PID_0026"],
                pci="PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(10)",
                acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS10)")
    devices = [
        Device("Processor", "Intel(R) Core(TM) i7-10510U CPU @ 1.80GHz",
               "ACPI\\GENUINEINTEL_-_INTEL64_FAMILY_6_MODEL_142_-_INTEL(R)_CORE(TM)_I7-10510U_CPU_@_1.80GHZ\\_0",
               service="intelppm",
               hardware_ids=["ACPI\\GenuineIntel_-_Intel64_Family_6_Model_142_-_Intel(R)_Core(TM)_i7-10510U_CPU_@_1.80GHz", "*GenuineIntel_-_Intel64_Family_6_Model_142"]),
        Device("System", "Intel(R) LPC Controller/eSPI Controller (U Premium) - 0284",
               "PCI\\VEN_8086&DEV_0284&%s&REV_00\\3&11583659&0&F8" % subsys, service="msisadrv",
               cc="060100", pci="PCIROOT(0)#PCI(1F00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)", subclass=1),
        Device("System", "Intel(R) SMBus - 02A3",
               "PCI\\VEN_8086&DEV_02A3&%s&REV_00\\3&11583659&0&FC" % subsys, cc="0C0500",
               pci="PCIROOT(0)#PCI(1F04)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SBUS)", subclass=5),
        Device("System", "Intel(R) SPI (flash) Controller - 02A4",
               "PCI\\VEN_8086&DEV_02A4&%s&REV_00\\3&11583659&0&FD" % subsys, cc="0C8000",
               pci="PCIROOT(0)#PCI(1F05)", subclass=128),
        Device("System", "Intel(R) Serial IO I2C Host Controller - 02E8",
               "PCI\\VEN_8086&DEV_02E8&%s&REV_00\\3&11583659&0&A8" % subsys, service="iaLPSS2_I2C_CNL",
               cc="0C8000", pci="PCIROOT(0)#PCI(1500)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(I2C0)", subclass=128),
        Device("System", "Intel(R) Host Bridge/DRAM Registers - 9B61",
               "PCI\\VEN_8086&DEV_9B61&%s&REV_0C\\3&11583659&0&00" % subsys, cc="060000",
               pci="PCIROOT(0)#PCI(0000)", acpi="ACPI(_SB_)#ACPI(PCI0)", subclass=0),
        Device("System", "Intel(R) PCI Express Root Port #1 - 02B8",
               "PCI\\VEN_8086&DEV_02B8&%s&REV_F0\\3&11583659&0&E0" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(1C00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP01)", subclass=4),
        Device("System", "Intel(R) PCI Express Root Port #9 - 02B0",
               "PCI\\VEN_8086&DEV_02B0&%s&REV_F0\\3&11583659&0&E8" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(1D00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP09)", subclass=4),
        Device("System", "Intel(R) Management Engine Interface #1",
               "PCI\\VEN_8086&DEV_02E0&%s&REV_00\\3&11583659&0&B0" % subsys, service="MEIx64",
               cc="078000", pci="PCIROOT(0)#PCI(1600)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(HECI)", subclass=128),
        hda,
        acpi_device("高精度事件计时器", "ACPI\\PNP0103\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)"),
        acpi_device("系统 CMOS/实时时钟", "ACPI\\PNP0B00\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(RTC_)"),
        # The laptop's embedded controller and the AWAC clock of the 400-series chipset, named as
        # Windows names them (the driver packages' English names).
        acpi_device("Microsoft ACPI-Compliant Embedded Controller", "ACPI\\PNP0C09\\0",
                    "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(EC0_)"),
        acpi_device("ACPI Wake Alarm", "ACPI\\ACPI000E\\2&DABA3FF&0", "ACPI(_SB_)#ACPI(AWAC)",
                    service="acpitime"),
        acpi_device("电源按钮", "ACPI\\PNP0C0C\\2&DABA3FF&1", "ACPI(_SB_)#ACPI(PWRB)"),
        Device("System", "Microsoft ACPI-Compliant System", "ACPI_HAL\\PNP0C08\\0", service="ACPI",
               hardware_ids=["ACPI_HAL\\PNP0C08", "*PNP0C08"]),
        igpu, dgpu,
        codec, display_audio,
        render_endpoint("扬声器 (Realtek High Definition Audio)", "7d3e1f20-5a6b-4c8d-9e0f-a1b2c3d4e5f6", codec),
        render_endpoint("耳机 (Realtek High Definition Audio)", "0e9d8c7b-6a5f-4e3d-8c2b-1a0f9e8d7c6b", codec),
        render_endpoint("麦克风 (Realtek High Definition Audio)", "5b4a3928-1706-4f5e-9d3c-2b1a0f9e8d7c", codec, render=False),
        Device("Net", "Intel(R) Wi-Fi 6 AX201 160MHz",
               "PCI\\VEN_8086&DEV_02F0&SUBSYS_00748086&REV_00\\3&11583659&0&A3", service="Netwtw10",
               cc="028000", pci="PCIROOT(0)#PCI(1403)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(CNVW)", subclass=128),
        Device("Net", "Bluetooth 设备(个人区域网)", "BTH\\MS_BTHPAN\\6&1E3A5C7B&0&2",
               service="BthPan", hardware_ids=["BTH\\MS_BTHPAN"]),
        Device("Net", "WAN Miniport (IP)", "SWD\\MSRRAS\\MS_NDISWANIP", service="NdisWan",
               hardware_ids=["ms_ndiswanip"]),
        bt,
        Device("Bluetooth", "Microsoft 蓝牙枚举器", "BTH\\MS_BTHBRB\\6&1E3A5C7B&0&1",
               service="BthEnum", hardware_ids=["BTH\\MS_BTHBRB"]),
        Device("HDC", "标准 SATA AHCI 控制器",
               "PCI\\VEN_8086&DEV_02D3&%s&REV_00\\3&11583659&0&B8" % subsys, service="storahci",
               cc="010601", pci="PCIROOT(0)#PCI(1700)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SAT0)", subclass=6),
        Device("SCSIAdapter", "标准 NVM Express 控制器",
               "PCI\\VEN_15B7&DEV_5006&SUBSYS_500615B7&REV_00\\4&1B5E2C7D&0&00E8", service="stornvme",
               cc="010802", pci="PCIROOT(0)#PCI(1D00)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP09)#ACPI(PXSX)", subclass=8),
        Device("DiskDrive", "WDC PC SN730 SDBQNTY-512G-1001",
               "SCSI\\DISK&VEN_NVME&PROD_WDC_PC_SN730_SDB\\5&3C7A1E2F&0&000000", service="disk",
               hardware_ids=["SCSI\\DiskNVMe____WDC_PC_SN730_SDB11170101", "SCSI\\DiskNVMe____"]),
        Device("USB", "Intel(R) USB 3.1 可扩展主机控制器 - 1.10 (Microsoft)",
               "PCI\\VEN_8086&DEV_02ED&%s&REV_00\\3&11583659&0&A0" % subsys, service="USBXHCI",
               cc="0C0330", pci="PCIROOT(0)#PCI(1400)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)", subclass=3),
        Device("USB", "USB 根集线器(USB 3.0)", "USB\\ROOT_HUB30\\4&3B7E2A1D&0&0", service="USBHUB3",
               hardware_ids=["USB\\ROOT_HUB30&VID8086&PID02ED&REV0000", "USB\\ROOT_HUB30&VID8086&PID02ED", "USB\\ROOT_HUB30"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)"),
        Device("HIDClass", "I2C HID 设备", "ACPI\\ELAN962C\\4&1A9E3D5B&0", service="hidi2c",
               hardware_ids=["ACPI\\ELAN962C", "*ELAN962C", "ACPI\\PNP0C50", "*PNP0C50"],
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(I2C0)#ACPI(TPD0)"),
        Device("HIDClass", "符合 HID 标准的触摸板", "HID\\ELAN962C&COL02\\5&1F6D2B8A&0&0001",
               service=None, hardware_ids=["HID\\ELAN962C&Col02", "HID\\VEN_ELAN&DEV_962C&Col02"]),
        Device("HIDClass", "符合 HID 标准的供应商定义设备", "HID\\ELAN962C&COL03\\5&1F6D2B8A&0&0002",
               service=None, hardware_ids=["HID\\ELAN962C&Col03"]),
        Device("Mouse", "符合 HID 标准的鼠标", "HID\\ELAN962C&COL01\\5&1F6D2B8A&0&0000",
               service="mouhid", hardware_ids=["HID\\ELAN962C&Col01", "HID_DEVICE_SYSTEM_MOUSE"]),
        Device("Keyboard", "标准 PS/2 键盘", "ACPI\\PNP0303\\4&2F1C8B3A&0", service="i8042prt",
               hardware_ids=["ACPI\\PNP0303", "*PNP0303"]),
    ]
    return {
        "folder": "cometlake-laptop",
        "title": "Comet Lake laptop (Huawei MateBook X Pro 2020, Core i7-10510U, UHD 620 and MX250)",
        "devices": devices,
        "monitors": [panel],
        "display_resources": [
            (igpu, 0, [(0xA2000000, 0xA2FFFFFF), (0xB0000000, 0xBFFFFFFF)]),
            (dgpu, 8, [(0xA3000000, 0xA3FFFFFF), (0x80000000, 0x8FFFFFFF),
                       (0x90000000, 0x91FFFFFF)]),
        ],
        "bios": {"Name": "1.25", "Version": "HUAWEI - 1", "Manufacturer": "HUAWEI"},
        "processors": [processor(
            "GenuineIntel", "Intel(R) Core(TM) i7-10510U CPU @ 1.80GHz", 4, 8,
            "BFEBFBFF000806EC", 198, "Intel64 Family 6 Model 142 Stepping 12", "U3E1", 2304, True)],
        "base_board": base_board("HUAWEI", "基板", "MACHC-WAE9LP-PCB", "PM7A5E1F20290512", "M1040"),
        "computer_system": computer_system("HUAWEI", cs_name, "MACHC-WAX9", 16987369472, 2, 480),
        "operating_system": operating_system("Microsoft Windows 10 家庭中文版", cs_name, "64 位", "19045",
                                             "00342-35938-41620-AAOEM"),
        "memory": [
            memory_module("BANK 0", gib(8), 2133, "ChannelA-DIMM0", "Samsung",
                          "K4EBE304EC-EGCG     ", "00000000", smbios_memory_type=29),
            memory_module("BANK 2", gib(8), 2133, "ChannelB-DIMM0", "Samsung",
                          "K4EBE304EC-EGCG     ", "00000000", smbios_memory_type=29)],
        "disks": [
            physical_disk("WDC PC SN730 SDBQNTY-512G-1001", "NVMe", "SSD", 512110190592,
                          "eui.E8238FA6BF530001001B448B4A7C2D19",
                          "E823_8FA6_BF53_0001_001B_448B_4A7C_2D19.", 512)],
        "secure_boot": True,
        "csm": False,
        "storahci_start": 0,
        "cpuid": {"max_basic": 0x16, "leaf1_ebx": 0x00100800, "leaf1_ecx": INTEL_CLIENT_LEAF1_ECX,
                  "leaf7": SKYLAKE_CLIENT_LEAF7, "max_extended": 0x80000008, "ext1": INTEL_EXT1},
    }


def haswell_desktop():
    # An ASUS B85M-G on Chinese Windows 10 with a BCM94360CD on a PCIe adapter in the x1 slot:
    # Windows has no driver for the card and names it by its class only; its Bluetooth half
    # comes over the adapter's USB cable to an internal header.
    cs_name = "DESKTOP-H4SW3LL"
    subsys = "SUBSYS_85341043"
    igpu = Device("Display", "Intel(R) HD Graphics 4600",
                  "PCI\\VEN_8086&DEV_0412&%s&REV_06\\3&11583659&0&10" % subsys,
                  service="igfx", cc="030000", pci="PCIROOT(0)#PCI(0200)",
                  acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0)", subclass=0)
    hda = Device("System", "High Definition Audio 控制器",
                 "PCI\\VEN_8086&DEV_8C20&%s&REV_04\\3&11583659&0&D8" % subsys,
                 service="HDAudBus", cc="040300", pci="PCIROOT(0)#PCI(1B00)",
                 acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(HDEF)", subclass=3)
    hda_parent = "PCI\\VEN_8086&DEV_8C20&%s&REV_04\\3&11583659&0&d8" % subsys
    codec = Device("MEDIA", "Realtek High Definition Audio",
                   "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0887&SUBSYS_10438445&REV_1003\\4&1C8E7A3F&0&0001",
                   service="IntcAzAudAddService",
                   hardware_ids=["HDAUDIO\\FUNC_01&VEN_10EC&DEV_0887&SUBSYS_10438445&REV_1003",
                                 "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0887&SUBSYS_10438445"],
                   parent=hda_parent)
    display_audio = Device("MEDIA", "英特尔(R) 显示器音频",
                           "HDAUDIO\\FUNC_01&VEN_8086&DEV_2807&SUBSYS_80860101&REV_1000\\4&1C8E7A3F&0&0301",
                           service="IntcDAud",
                           hardware_ids=["HDAUDIO\\FUNC_01&VEN_8086&DEV_2807&SUBSYS_80860101&REV_1000"],
                           parent=hda_parent)
    philips = Monitor("DISPLAY\\PHLC0C5\\4&3A0E2D6B&0&UID256",
                      "Digital__Philips__PHLC0C5__6C9691011579.hex", "PHL 246V5", 5, igpu, 60,
                      [(1920, 1080), (1680, 1050), (1600, 900), (1440, 900), (1280, 1024),
                       (1280, 720), (1024, 768), (800, 600), (720, 576), (720, 480), (640, 480)],
                      "AU01425001323", "通用即插即用监视器")
    wifi = Device("Unknown", "网络控制器",
                  "PCI\\VEN_14E4&DEV_43A0&SUBSYS_0111106B&REV_03\\4&1E8B4D3C&0&00E0",
                  service=None, cc="028000", pci="PCIROOT(0)#PCI(1C00)#PCI(0000)",
                  acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP01)#ACPI(PXSX)", subclass=128, error=28)
    bt = Device("Bluetooth", "Broadcom BCM20702 Bluetooth 4.0 USB Device",
                "USB\\VID_0A5C&PID_216F\\5CF3709A1B2C", service="BTHUSB",
                hardware_ids=["USB\\VID_0A5C&PID_216F&REV_0112", "USB\\VID_0A5C&PID_216F"],
                pci="PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(9)",
                acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS09)",
                bus_desc="BCM20702A0")
    devices = [
        Device("Processor", "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz",
               "ACPI\\GENUINEINTEL_-_INTEL64_FAMILY_6_MODEL_60_-_INTEL(R)_CORE(TM)_I5-4590_CPU_@_3.30GHZ\\_0",
               service="intelppm",
               hardware_ids=["ACPI\\GenuineIntel_-_Intel64_Family_6_Model_60_-_Intel(R)_Core(TM)_i5-4590_CPU_@_3.30GHz", "*GenuineIntel_-_Intel64_Family_6_Model_60"]),
        Device("System", "Intel(R) Xeon(R) processor E3 - 1200 v3/4th Gen Core processor DRAM Controller - 0C00",
               "PCI\\VEN_8086&DEV_0C00&%s&REV_06\\3&11583659&0&00" % subsys, cc="060000",
               pci="PCIROOT(0)#PCI(0000)", acpi="ACPI(_SB_)#ACPI(PCI0)", subclass=0),
        Device("System", "Intel(R) Xeon(R) processor E3 - 1200 v3/4th Gen Core processor PCI Express x16 Controller - 0C01",
               "PCI\\VEN_8086&DEV_0C01&%s&REV_06\\3&11583659&0&08" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(0100)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(PEG0)", subclass=4),
        Device("System", "Intel(R) Management Engine Interface",
               "PCI\\VEN_8086&DEV_8C3A&%s&REV_04\\3&11583659&0&B0" % subsys, service="MEIx64",
               cc="078000", pci="PCIROOT(0)#PCI(1600)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(HECI)", subclass=128),
        hda,
        Device("System", "Intel(R) 8 Series/C220 Series PCI Express Root Port #1 - 8C10",
               "PCI\\VEN_8086&DEV_8C10&%s&REV_D4\\3&11583659&0&E0" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(1C00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP01)", subclass=4),
        Device("System", "Intel(R) 8 Series/C220 Series PCI Express Root Port #3 - 8C14",
               "PCI\\VEN_8086&DEV_8C14&%s&REV_D4\\3&11583659&0&E2" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(1C02)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP03)", subclass=4),
        Device("System", "Intel(R) B85 LPC Controller - 8C50",
               "PCI\\VEN_8086&DEV_8C50&%s&REV_04\\3&11583659&0&F8" % subsys, service="msisadrv",
               cc="060100", pci="PCIROOT(0)#PCI(1F00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)", subclass=1),
        Device("System", "Intel(R) 8 Series/C220 Series SMBus Controller - 8C22",
               "PCI\\VEN_8086&DEV_8C22&%s&REV_04\\3&11583659&0&FB" % subsys, cc="0C0500",
               pci="PCIROOT(0)#PCI(1F03)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SBUS)", subclass=5),
        acpi_device("高精度事件计时器", "ACPI\\PNP0103\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)"),
        acpi_device("系统 CMOS/实时时钟", "ACPI\\PNP0B00\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(RTC_)"),
        acpi_device("电源按钮", "ACPI\\PNP0C0C\\2&DABA3FF&1", "ACPI(_SB_)#ACPI(PWRB)"),
        Device("System", "Microsoft ACPI-Compliant System", "ACPI_HAL\\PNP0C08\\0", service="ACPI",
               hardware_ids=["ACPI_HAL\\PNP0C08", "*PNP0C08"]),
        igpu,
        codec, display_audio,
        render_endpoint("扬声器 (Realtek High Definition Audio)", "3c5e7a91-2b4d-4f6e-8a0c-1e3f5a7b9c2d", codec),
        render_endpoint("PHL 246V5 (英特尔(R) 显示器音频)", "8f1e2d3c-4b5a-4978-8a6b-5c4d3e2f1a0b", display_audio),
        render_endpoint("麦克风 (Realtek High Definition Audio)", "a7b6c5d4-e3f2-4a1b-9c8d-7e6f5a4b3c2d", codec, render=False),
        Device("Net", "Realtek PCIe GbE Family Controller",
               "PCI\\VEN_10EC&DEV_8168&SUBSYS_85051043&REV_0C\\01000000684CE00000", service="rt640x64",
               cc="020000", pci="PCIROOT(0)#PCI(1C02)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP03)#ACPI(PXSX)", subclass=0),
        wifi,
        Device("Net", "WAN Miniport (IP)", "SWD\\MSRRAS\\MS_NDISWANIP", service="NdisWan",
               hardware_ids=["ms_ndiswanip"]),
        Device("Net", "Bluetooth 设备(个人区域网)", "BTH\\MS_BTHPAN\\6&3B2A1C9D&0&2",
               service="BthPan", hardware_ids=["BTH\\MS_BTHPAN"]),
        bt,
        Device("Bluetooth", "Microsoft 蓝牙枚举器", "BTH\\MS_BTHBRB\\6&3B2A1C9D&0&1",
               service="BthEnum", hardware_ids=["BTH\\MS_BTHBRB"]),
        Device("HDC", "标准 SATA AHCI 控制器",
               "PCI\\VEN_8086&DEV_8C02&%s&REV_04\\3&11583659&0&FA" % subsys, service="storahci",
               cc="010601", pci="PCIROOT(0)#PCI(1F02)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SAT0)", subclass=6),
        Device("DiskDrive", "CT500MX500SSD1",
               "SCSI\\DISK&VEN_&PROD_CT500MX500SSD1\\4&2B3C4D5E&0&000000", service="disk",
               hardware_ids=["SCSI\\DiskCT500MX500SSD1__________M3CR", "SCSI\\Disk"]),
        Device("USB", "Intel(R) USB 3.0 可扩展主机控制器 - 1.0 (Microsoft)",
               "PCI\\VEN_8086&DEV_8C31&%s&REV_04\\3&11583659&0&A0" % subsys, service="USBXHCI",
               cc="0C0330", pci="PCIROOT(0)#PCI(1400)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)", subclass=3),
        Device("USB", "Intel(R) 8 Series/C220 Series USB EHCI #2 - 8C2D",
               "PCI\\VEN_8086&DEV_8C2D&%s&REV_04\\3&11583659&0&D0" % subsys, service="usbehci",
               cc="0C0320", pci="PCIROOT(0)#PCI(1A00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(EHC2)", subclass=3),
        Device("USB", "Intel(R) 8 Series/C220 Series USB EHCI #1 - 8C26",
               "PCI\\VEN_8086&DEV_8C26&%s&REV_04\\3&11583659&0&E8" % subsys, service="usbehci",
               cc="0C0320", pci="PCIROOT(0)#PCI(1D00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(EHC1)", subclass=3),
        Device("USB", "USB 根集线器(USB 3.0)", "USB\\ROOT_HUB30\\4&1D6C3E8A&0&0", service="USBHUB3",
               hardware_ids=["USB\\ROOT_HUB30&VID8086&PID8C31&REV0004", "USB\\ROOT_HUB30&VID8086&PID8C31", "USB\\ROOT_HUB30"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)"),
        Device("HIDClass", "USB 输入设备", "USB\\VID_046D&PID_C31C&MI_00\\7&2E9A4B1C&0&0000", service="HidUsb",
               hardware_ids=["USB\\VID_046D&PID_C31C&REV_6400&MI_00", "USB\\VID_046D&PID_C31C&MI_00"]),
        Device("HIDClass", "USB 输入设备", "USB\\VID_046D&PID_C077\\6&1A3B5C7D&0&3", service="HidUsb",
               hardware_ids=["USB\\VID_046D&PID_C077&REV_7200", "USB\\VID_046D&PID_C077"]),
        Device("Keyboard", "HID Keyboard Device", "HID\\VID_046D&PID_C31C&MI_00\\8&1F2E3D4C&0&0000",
               service="kbdhid", hardware_ids=["HID\\VID_046D&PID_C31C&REV_6400&MI_00"]),
        Device("Mouse", "符合 HID 标准的鼠标", "HID\\VID_046D&PID_C077\\7&3C4D5E6F&0&0000",
               service="mouhid", hardware_ids=["HID\\VID_046D&PID_C077&REV_7200"]),
    ]
    return {
        "folder": "haswell-desktop",
        "title": "Haswell desktop (ASUS B85M-G, Core i5-4590, HD Graphics 4600, driverless BCM94360CD)",
        "devices": devices,
        "monitors": [philips],
        "display_resources": [
            (igpu, 0, [(0xF7800000, 0xF7BFFFFF), (0xE0000000, 0xEFFFFFFF)]),
        ],
        "bios": {"Name": "3602", "Version": "ALASKA - 1072009", "Manufacturer": "American Megatrends Inc."},
        "processors": [processor(
            "GenuineIntel", "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz", 4, 4, "BFEBFBFF000306C3", 205,
            "Intel64 Family 6 Model 60 Stepping 3", "SOCKET 1150", 3300, False)],
        "base_board": base_board("ASUSTeK COMPUTER INC.", "基板", "B85M-G",
                                 "140525779600452", "Rev X.0x"),
        "computer_system": computer_system("ASUS", cs_name, "All Series", 8469536768, 1, 480),
        "operating_system": operating_system("Microsoft Windows 10 专业版", cs_name, "64 位", "19045",
                                             "00330-80000-00000-AA871"),
        "memory": [
            memory_module("BANK 0", gib(4), 1600, "ChannelA-DIMM0", "Kingston",
                          "99U5471-052.A00LF   ", "3A1C5E72", memory_type=24,
                          smbios_memory_type=24),
            memory_module("BANK 2", gib(4), 1600, "ChannelB-DIMM0", "Kingston",
                          "99U5471-052.A00LF   ", "3A1C6F19", memory_type=24,
                          smbios_memory_type=24)],
        "disks": [
            physical_disk("CT500MX500SSD1", "SATA", "SSD", 500107862016, "500A0751E2C4A6B8",
                          "1925E2C4A6B8", 4096)],
        "secure_boot": False,
        "csm": True,
        "storahci_start": 0,
        "cpuid": {"max_basic": 0xD, "leaf1_ebx": 0x00100800, "leaf1_ecx": INTEL_CLIENT_LEAF1_ECX,
                  "leaf7": HASWELL_LEAF7, "max_extended": 0x80000008, "ext1": INTEL_EXT1},
    }


def unknown_gpu_desktop():
    # A Colorful Z390 board on Chinese Windows 10 with a Core i5-9400F, which has no graphics of
    # its own, and a Moore Threads MTT S80, a card whose vendor the program's GPU tables lack.
    cs_name = "DESKTOP-9F4MT80"
    subsys = "SUBSYS_00007377"
    gpu = Device("Display", "MTT S80",
                 "PCI\\VEN_1ED5&DEV_0201&SUBSYS_00011ED5&REV_01\\4&3A7C9E1B&0&0008",
                 service="mtgpu", cc="030000", pci="PCIROOT(0)#PCI(0100)#PCI(0000)",
                 acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(PEG0)#ACPI(PEGP)", subclass=0)
    hda = Device("System", "High Definition Audio 控制器",
                 "PCI\\VEN_8086&DEV_A348&%s&REV_10\\3&11583659&0&FB" % subsys,
                 service="HDAudBus", cc="040300", pci="PCIROOT(0)#PCI(1F03)",
                 acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(HDAS)", subclass=3)
    codec = Device("MEDIA", "Realtek High Definition Audio",
                   "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0892&SUBSYS_10EC0892&REV_1003\\4&2B6D8F1A&0&0001",
                   service="IntcAzAudAddService",
                   hardware_ids=["HDAUDIO\\FUNC_01&VEN_10EC&DEV_0892&SUBSYS_10EC0892&REV_1003",
                                 "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0892&SUBSYS_10EC0892"],
                   parent="PCI\\VEN_8086&DEV_A348&%s&REV_10\\3&11583659&0&fb" % subsys)
    msi = Monitor("DISPLAY\\MSI3CA7\\5&2E1B7A4C&0&UID4352", "Digital__MSI__MSI3CA7__7695E34C602D.hex",
                  "MSI MAG274R", 10, gpu, 144,
                  [(1920, 1080), (1680, 1050), (1600, 900), (1440, 900), (1280, 1024),
                   (1280, 720), (1024, 768), (800, 600), (720, 480), (640, 480)],
                  "CA7A220B00854", "通用即插即用监视器")
    devices = [
        Device("Processor", "Intel(R) Core(TM) i5-9400F CPU @ 2.90GHz",
               "ACPI\\GENUINEINTEL_-_INTEL64_FAMILY_6_MODEL_158_-_INTEL(R)_CORE(TM)_I5-9400F_CPU_@_2.90GHZ\\_0",
               service="intelppm",
               hardware_ids=["ACPI\\GenuineIntel_-_Intel64_Family_6_Model_158_-_Intel(R)_Core(TM)_i5-9400F_CPU_@_2.90GHz", "*GenuineIntel_-_Intel64_Family_6_Model_158"]),
        Device("System", "Intel(R) Host Bridge/DRAM Registers - 3EC2",
               "PCI\\VEN_8086&DEV_3EC2&%s&REV_0A\\3&11583659&0&00" % subsys, cc="060000",
               pci="PCIROOT(0)#PCI(0000)", acpi="ACPI(_SB_)#ACPI(PCI0)", subclass=0),
        Device("System", "Intel(R) PCIe Controller (x16) - 1901",
               "PCI\\VEN_8086&DEV_1901&%s&REV_0A\\3&11583659&0&08" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(0100)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(PEG0)", subclass=4),
        Device("System", "Intel(R) Management Engine Interface",
               "PCI\\VEN_8086&DEV_A360&%s&REV_10\\3&11583659&0&B0" % subsys, service="MEIx64",
               cc="078000", pci="PCIROOT(0)#PCI(1600)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(HECI)", subclass=128),
        Device("System", "Intel(R) PCI Express Root Port #5 - A33C",
               "PCI\\VEN_8086&DEV_A33C&%s&REV_F0\\3&11583659&0&E4" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(1C04)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP05)", subclass=4),
        Device("System", "Intel(R) PCI Express Root Port #9 - A330",
               "PCI\\VEN_8086&DEV_A330&%s&REV_F0\\3&11583659&0&E8" % subsys, service="pci",
               cc="060400", pci="PCIROOT(0)#PCI(1D00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP09)", subclass=4),
        Device("System", "Intel(R) Z390 Chipset LPC/eSPI Controller - A305",
               "PCI\\VEN_8086&DEV_A305&%s&REV_10\\3&11583659&0&F8" % subsys, service="msisadrv",
               cc="060100", pci="PCIROOT(0)#PCI(1F00)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)", subclass=1),
        Device("System", "Intel(R) SMBus - A323",
               "PCI\\VEN_8086&DEV_A323&%s&REV_10\\3&11583659&0&FC" % subsys, cc="0C0500",
               pci="PCIROOT(0)#PCI(1F04)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SBUS)", subclass=5),
        Device("System", "Intel(R) SPI (flash) Controller - A324",
               "PCI\\VEN_8086&DEV_A324&%s&REV_10\\3&11583659&0&FD" % subsys, cc="0C8000",
               pci="PCIROOT(0)#PCI(1F05)", subclass=128),
        hda,
        acpi_device("高精度事件计时器", "ACPI\\PNP0103\\0", "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)"),
        # Z390's AWAC clock alone: the firmware switches the legacy RTC off while AWAC is on.
        acpi_device("ACPI Wake Alarm", "ACPI\\ACPI000E\\2&DABA3FF&0", "ACPI(_SB_)#ACPI(AWAC)",
                    service="acpitime"),
        acpi_device("电源按钮", "ACPI\\PNP0C0C\\2&DABA3FF&1", "ACPI(_SB_)#ACPI(PWRB)"),
        Device("System", "Microsoft ACPI-Compliant System", "ACPI_HAL\\PNP0C08\\0", service="ACPI",
               hardware_ids=["ACPI_HAL\\PNP0C08", "*PNP0C08"]),
        gpu,
        codec,
        render_endpoint("扬声器 (Realtek High Definition Audio)", "2d4f6a8c-0e1b-4d3f-a5c7-e9b1d3f5a7c9", codec),
        render_endpoint("Realtek Digital Output (Realtek High Definition Audio)", "c1e3a5b7-d9f2-4b4d-86f8-0a2c4e6b8d1f", codec),
        render_endpoint("麦克风 (Realtek High Definition Audio)", "f0e1d2c3-b4a5-4697-8879-6a5b4c3d2e1f", codec, render=False),
        Device("Net", "Realtek PCIe GbE Family Controller",
               "PCI\\VEN_10EC&DEV_8168&SUBSYS_81687377&REV_15\\01000000684CE00000", service="rt640x64",
               cc="020000", pci="PCIROOT(0)#PCI(1C04)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP05)#ACPI(PXSX)", subclass=0),
        Device("Net", "WAN Miniport (IP)", "SWD\\MSRRAS\\MS_NDISWANIP", service="NdisWan",
               hardware_ids=["ms_ndiswanip"]),
        Device("HDC", "标准 SATA AHCI 控制器",
               "PCI\\VEN_8086&DEV_A352&%s&REV_10\\3&11583659&0&B8" % subsys, service="storahci",
               cc="010601", pci="PCIROOT(0)#PCI(1700)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(SAT0)", subclass=6),
        Device("SCSIAdapter", "标准 NVM Express 控制器",
               "PCI\\VEN_144D&DEV_A808&SUBSYS_A801144D&REV_00\\4&1D8F3B6A&0&00E8", service="stornvme",
               cc="010802", pci="PCIROOT(0)#PCI(1D00)#PCI(0000)",
               acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(RP09)#ACPI(PXSX)", subclass=8),
        Device("DiskDrive", "Samsung SSD 970 EVO Plus 500GB",
               "SCSI\\DISK&VEN_NVME&PROD_SAMSUNG_SSD_970\\5&2A9C4E1B&0&000000", service="disk",
               hardware_ids=["SCSI\\DiskNVMe____Samsung_SSD_970_EVO2B2QEXM7", "SCSI\\DiskNVMe____"]),
        Device("USB", "Intel(R) USB 3.1 可扩展主机控制器 - 1.10 (Microsoft)",
               "PCI\\VEN_8086&DEV_A36D&%s&REV_10\\3&11583659&0&A0" % subsys, service="USBXHCI",
               cc="0C0330", pci="PCIROOT(0)#PCI(1400)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)", subclass=3),
        Device("USB", "USB 根集线器(USB 3.0)", "USB\\ROOT_HUB30\\4&2C5E8A1D&0&0", service="USBHUB3",
               hardware_ids=["USB\\ROOT_HUB30&VID8086&PIDA36D&REV0010", "USB\\ROOT_HUB30&VID8086&PIDA36D", "USB\\ROOT_HUB30"],
               pci="PCIROOT(0)#PCI(1400)#USBROOT(0)", acpi="ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)"),
        Device("HIDClass", "USB 输入设备", "USB\\VID_413C&PID_2113&MI_00\\7&1B3D5F7A&0&0000", service="HidUsb",
               hardware_ids=["USB\\VID_413C&PID_2113&REV_0108&MI_00", "USB\\VID_413C&PID_2113&MI_00"]),
        Device("HIDClass", "USB 输入设备", "USB\\VID_046D&PID_C077\\6&2F4A6C8E&0&4", service="HidUsb",
               hardware_ids=["USB\\VID_046D&PID_C077&REV_7200", "USB\\VID_046D&PID_C077"]),
        Device("Keyboard", "HID Keyboard Device", "HID\\VID_413C&PID_2113&MI_00\\8&3A5C7E9B&0&0000",
               service="kbdhid", hardware_ids=["HID\\VID_413C&PID_2113&REV_0108&MI_00"]),
        Device("Mouse", "符合 HID 标准的鼠标", "HID\\VID_046D&PID_C077\\7&1E3C5A7D&0&0000",
               service="mouhid", hardware_ids=["HID\\VID_046D&PID_C077&REV_7200"]),
    ]
    return {
        "folder": "unknown-gpu-desktop",
        "title": "Coffee Lake desktop (Colorful CVN Z390 GAMING V20, Core i5-9400F, Moore Threads MTT S80)",
        "devices": devices,
        "monitors": [msi],
        "display_resources": [
            (gpu, 8, [(0xDE000000, 0xDEFFFFFF), (0xC0000000, 0xCFFFFFFF)]),
        ],
        "bios": {"Name": "5.13", "Version": "ALASKA - 1072009", "Manufacturer": "American Megatrends Inc."},
        "processors": [processor(
            "GenuineIntel", "Intel(R) Core(TM) i5-9400F CPU @ 2.90GHz", 6, 6, "BFEBFBFF000906EA", 205,
            "Intel64 Family 6 Model 158 Stepping 10", "U3E1", 2904, False)],
        "base_board": base_board("Colorful Technology And Development Co.,LTD", "基板",
                                 "CVN Z390 GAMING V20", "NAFX1902003456", "V20"),
        "computer_system": computer_system("Colorful Technology And Development Co.,LTD", cs_name,
                                           "Default string", 17041186816, 1, 480),
        "operating_system": operating_system("Microsoft Windows 10 专业版", cs_name, "64 位", "19045",
                                             "00331-10000-00001-AA772"),
        "memory": [
            memory_module("BANK 0", gib(8), 2666, "ChannelA-DIMM1", "Kingston",
                          "KHX2666C16/8G       ", "2C7B9A41"),
            memory_module("BANK 2", gib(8), 2666, "ChannelB-DIMM1", "Kingston",
                          "KHX2666C16/8G       ", "2C7B9B06")],
        "disks": [
            physical_disk("Samsung SSD 970 EVO Plus 500GB", "NVMe", "SSD", 500107862016,
                          "eui.0025385891B0A2C3", "0025_3858_91B0_A2C3.", 512)],
        "secure_boot": False,
        "csm": False,
        "storahci_start": 0,
        "cpuid": {"max_basic": 0x16, "leaf1_ebx": 0x00100800, "leaf1_ecx": INTEL_CLIENT_LEAF1_ECX,
                  "leaf7": SKYLAKE_CLIENT_LEAF7, "max_extended": 0x80000008, "ext1": INTEL_EXT1},
    }


MACHINES = [intel_desktop, intel_laptop, amd_desktop, cometlake_laptop, haswell_desktop,
            unknown_gpu_desktop]


def main():
    for build in MACHINES:
        m = build()
        compose(m)
        for mon in m["monitors"]:
            print("%s: %s size %s" % (m["folder"], mon.friendly_name, expected_size(mon)))


if __name__ == "__main__":
    main()
