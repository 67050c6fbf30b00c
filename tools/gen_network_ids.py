#!/usr/bin/env python3
"""Rebuilds src/knowledge/network_id_list.cpp, the identifiers of network adapters that the PnP
inventory files under "Net" when Windows shows them without a driver.

The list is assembled from three sources, each row commented with where it came from:
  1. the identifiers of the macOS network driver lists (every one is a network adapter);
  2. a few adapters named here by hand because the ID lists lack them or name them vaguely;
  3. the wired and wireless network adapters of the vendors below, taken from the PCI list
     (PCI vendors) and the USB list (USB vendors) by the words in their names.

Usage: tools/gen_network_ids.py [--check]   (run from anywhere; needs src/knowledge/data/*.ids)
With --check the file is not written; the exit code says whether it is up to date.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "src" / "knowledge" / "data"
OUTPUT = ROOT / "src" / "knowledge" / "network_id_list.cpp"

# Vendors whose PCI network adapters are taken, in the order their blocks appear: Broadcom,
# Intel, Qualcomm Atheros, Realtek, D-Link.
PCI_VENDORS = ["14E4", "8086", "1969", "10EC", "1186"]

# Vendors whose USB Wi-Fi and Ethernet adapters are taken (blocks sorted by vendor ID).
USB_VENDORS = [
    "0BDA", "2357", "2001", "07D1", "0DF6", "0B05", "7392", "0E66", "2019", "148F", "083A",
    "1740", "07B8", "050D", "20F4", "056E", "14B2", "0846", "0411", "04BB", "0586", "04F2",
    "0789", "07AA", "0E8D", "13B1", "0DB0", "13D3", "1D4D", "203D", "1044", "15A9", "1737",
    "18C5", "1B75", "5A57", "06F8", "100D", "157E", "1668", "1690", "1EDA", "4855", "CDAB",
    "038B", "0409", "0471", "04CA", "058C", "08C4", "0CDE", "0E0B", "103C", "1058", "1761",
    "177F", "18E8", "20B8", "2604", "2C2B", "4856", "5702", "F201",
]

# The macOS network drivers and the adapters each supports.
DRIVER_IDS = [
    ("AppleIGB", "8086", "034A 0438 043C 0440 10A7 10A9 10C9 10D6 10E6 10E7 10E8 150A 150D 150E "
     "150F 1510 1511 1516 1518 1521 1522 1523 1524 1526 1527 1533 1534 1535 1536 1537 1538 1539 "
     "1546 157B 157C 1F40 1F41 1F45"),
    ("AppleIGC", "8086", "3102 125B 125C 125D 15F2 15F3 15F8"),
    ("RealtekRTL8100", "10EC", "8136"),
    ("RealtekRTL8111", "10EC", "8168 2502 2600"),
    ("RealtekRTL8111", "1186", "8168"),
    ("AppleIntelE1000e", "8086", "15B9 15D5 15D6 15D7 15D8 15B7 15B8 156F 1570 153A 153B 1559 "
     "155A 15A0 15A1 15A2 15A3 1096 1098 10BA 10BB 10CC 10CD 10CE 10DE 10DF 1525 1501 1049 104A "
     "104B 104C 104D 10C4 10C5 10BD 10BF 10C0 10C2 10C3 10CB 10E5 10F5 294C 105E 105F 1060 10A4 "
     "10A5 10BC 10D5 10D9 10DA 107D 107E 107F 10B9 108B 108C 109A 10D3 10EA 10EB 10EF 10F0 1502 "
     "1503 150C"),
    ("AtherosL1cEthernet", "1969", "1063 1073 1083 1062 2060 2062"),
    ("AtherosE2200Ethernet", "1969", "1090 1091 10A0 10A1 E091 E0A1 E0B1"),
    ("BCM5722D", "14E4", "165A 167A 1672 167B 1673 169B 1693 1712 1713 1691 1698 16B5 16B1 1692 "
     "1600 1681 1680"),
    ("IntelMausi", "8086", "10EA 10EB 10EF 10F0 1502 1503 153A 153B 155A 1559 15A0 15A1 15A2 "
     "15A3 156F 1570 15B7 15B8 15D7 15D8 15E3 15D6 15BD 15BE 15BB 15BC 15DF 15E0 15E1 15E2 15B9 "
     "15F2 15F3 0D4E 0D4F 0D4C 0D4D 0D53 0D55 0DC5 0DC6 0DC7 0DC8 15F4 15F5 15F9 15FA 15FB 15FC "
     "1A1C 1A1D 1A1E 1A1F 550A 550B 550C 550D 550E 550F 5510 5511"),
    ("LucyRTL8125Ethernet", "10EC", "3000 8125"),
    ("LucyRTL8125Ethernet", "1186", "8125"),
    ("IntelLucy", "8086", "10B6 10C6 10C7 10C8 10DB 10DD 10E1 10EC 10F1 10F7 10F8 10F9 10FB 10FC "
     "1507 1508 150B 1514 1517 151C 1528 1529 152A 154A 154D 154F 1557 1558 1560 1563 15AA 15AB "
     "15AC 15AD 15AE 15B0 15C2 15C3 15C4 15C6 15C7 15C8 15CE 15D1 15E4 15E5"),
]

# Adapters that belong in the list although the ID lists lack them or do not name them as
# network adapters.
NAMED = {
    "14E4-4311": "BCM4311 802.11b/g WLAN",
    "14E4-43A0": "BCM4360 802.11ac Wireless Network Adapter",
    "14E4-43B1": "BCM4352 802.11ac Wireless Network Adapter",
    "14E4-1641": "NetXtreme BCM57787 Gigabit Ethernet PCIe",
    "14E4-16B7": "NetXtreme BCM57782 Gigabit Ethernet PCIe",
    "7392-C711": "Edimax EW-7811Un V2 802.11n Wireless Adapter",
    "F201-5370": "RT5370-based 802.11n Wireless Adapter",
}

# A device name that carries one of these words is a network adapter...
NETWORK_WORDS = re.compile(
    r"wi-?fi|wireless|wlan|802\.11|ethernet|gigabit|network connection|network adapter|"
    r"\blan\b|\bnic\b|centrino|10/100|gbe\b|fast ethernet",
    re.IGNORECASE,
)
# ...unless one of these says it is something else on the same bus.
OTHER_DEVICE_WORDS = re.compile(
    r"bluetooth|mouse|keyboard|receiver|headset|presenter|audio|speaker|microphone|camera|"
    r"webcam|card reader|modem|switch\b|hub\b|storage|disk|display|keypad|joystick|gamepad|"
    r"remote|controller hub|serial|virtual function|\bvf\b|tv tuner|dvb|printer|docking|"
    r"root port|bridge|phone|tablet|pen\b|charger|bootloader|firmware|dfu|trackball|"
    r"optical|cdrom|cd-rom|mass storage|game|console|sensor|thermometer|scale\b|fingerprint|"
    r"remocon|multimedia|\bkit\b",
    re.IGNORECASE,
)


def parse_ids(path):
    """vendor -> {device: name} for the one-tab device lines of the vendor section."""
    vendors = {}
    current = None
    for line in path.read_text(encoding="utf-8").split("\n"):
        if not line.strip() or line.startswith("#"):
            continue
        if not line.startswith("\t"):
            key, _, name = line.partition(" ")
            if not _:
                continue
            if key == "C":  # the class sections follow the vendors
                break
            current = vendors.setdefault(key.upper(), {})
            continue
        if line.startswith("\t\t") or current is None:
            continue
        key, _, name = line.strip().partition(" ")
        if _:
            current[key.upper()] = name.strip()
    return vendors


def is_network_adapter(name):
    return bool(NETWORK_WORDS.search(name)) and not OTHER_DEVICE_WORDS.search(name)


def comment(text):
    # Plain ASCII, and never a backslash at the end (which would continue the comment).
    text = "".join(c if 32 <= ord(c) < 127 else "?" for c in text).rstrip("\\ ")
    return text


def build():
    pci = parse_ids(DATA / "pci.ids")
    usb = parse_ids(DATA / "usb.ids")
    rows = {}  # identifier -> source comment, in insertion order

    def add(identifier, source):
        rows.setdefault(identifier, source)

    driver_rows = {}
    for driver, vendor, devices in DRIVER_IDS:
        for device in devices.split():
            driver_rows.setdefault(f"{vendor}-{device}", driver)
    found = {}
    for vendor in PCI_VENDORS:
        for device, name in pci.get(vendor, {}).items():
            identifier = f"{vendor}-{device}"
            if identifier in driver_rows or is_network_adapter(name):
                source = f"pci.ids: {name}"
                if identifier in driver_rows:
                    source += f" (driver {driver_rows[identifier]})"
                found[identifier] = source
        for identifier in sorted(i for i in driver_rows if i.startswith(vendor + "-")):
            found.setdefault(identifier, f"driver {driver_rows[identifier]}")
        for identifier in sorted(i for i in NAMED if i.startswith(vendor + "-")):
            found.setdefault(identifier, f"named: {NAMED[identifier]}")
        for identifier in sorted(found):
            add(identifier, found[identifier])
        found.clear()
    for vendor in sorted(USB_VENDORS):
        for device, name in usb.get(vendor, {}).items():
            if is_network_adapter(name):
                found[f"{vendor}-{device}"] = f"usb.ids: {name}"
        for identifier in sorted(i for i in NAMED if i.startswith(vendor + "-")):
            found.setdefault(identifier, f"named: {NAMED[identifier]}")
        for identifier in sorted(found):
            add(identifier, found[identifier])
        found.clear()
    missing = [i for i in list(driver_rows) + list(NAMED) if i not in rows]
    if missing:
        sys.exit(f"gen_network_ids: not placed: {missing}")
    return rows


def render(rows):
    lines = [
        "// Generated by tools/gen_network_ids.py from the PCI and USB ID lists; do not edit.",
        "// Each row says where it came from: a list's device name, a macOS network driver that",
        "// supports the adapter, or an adapter named in the generator.",
        "",
        '#include "knowledge/identification/device_id_lists.h"',
        "",
        "namespace quelbo {",
        "",
        "namespace {",
        "// clang-format off",
        "constexpr std::string_view kNetworkIds[] = {",
    ]
    for identifier, source in rows.items():
        lines.append(f'    "{identifier}", // {comment(source)}')
    lines += [
        "};",
        "// clang-format on",
        "} // namespace",
        "",
        "std::span<const std::string_view> networkIdList() {",
        "    return kNetworkIds;",
        "}",
        "",
        "} // namespace quelbo",
        "",
    ]
    return "\n".join(lines)


def main():
    text = render(build())
    if "--check" in sys.argv[1:]:
        current = OUTPUT.read_text(encoding="utf-8") if OUTPUT.exists() else ""
        if current != text:
            print(f"{OUTPUT} is out of date; run {Path(__file__).name}")
            return 1
        return 0
    OUTPUT.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
