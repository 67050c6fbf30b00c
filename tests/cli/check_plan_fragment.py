"""Reads the config.plist fragment that `quelbo-report --plan --plist` prints for a recorded
machine with Python's plistlib, a real plist parser, and checks the types OpenCore expects and
the values the machine calls for.

Arguments: quelbo-report, the folder of the stand-in powershell, the samples folder, the machine.
"""

import os
import plistlib
import subprocess
import sys

NVRAM_GUID = "7C436110-AB2A-4BBB-A880-FE41995C9F82"

# Per machine: the model, words the boot arguments hold, and DeviceProperties values by path.
EXPECTED = {
    "cometlake-laptop": (
        "MacBookPro16,3",
        ["-wegnoegpu", "-ibtcompatbeta"],
        {
            "PciRoot(0x0)/Pci(0x2,0x0)": {
                "AAPL,ig-platform-id": bytes.fromhex("00009B3E"),
                "device-id": bytes.fromhex("9B3E0000"),
            },
            "PciRoot(0x0)/Pci(0x1f,0x3)": {"layout-id": bytes([5, 0, 0, 0])},
        },
    ),
    "amd-desktop": ("MacPro7,1", ["agdpmod=pikera"], {}),
    "haswell-desktop": (
        "iMac16,2",
        [],
        {
            "PciRoot(0x0)/Pci(0x2,0x0)": {"AAPL,ig-platform-id": bytes.fromhex("0300220D")},
            "PciRoot(0x0)/Pci(0x1b,0x0)": {"layout-id": bytes([1, 0, 0, 0])},
        },
    ),
}


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    report, stand_in, samples, machine = sys.argv[1:5]
    environment = dict(os.environ)
    environment["PATH"] = stand_in + os.pathsep + environment.get("PATH", "")
    environment["QUELBO_SAMPLE_MACHINE"] = machine
    environment["QUELBO_CPUID_LEAVES"] = os.path.join(samples, machine, "cpuid-leaves.txt")
    environment["QUELBO_BACKEND"] = "powershell"
    run = subprocess.run([report, "--plan", "--plist"], env=environment, capture_output=True,
                         timeout=50)
    if run.returncode != 0:
        fail(f"quelbo-report exited with {run.returncode}:\n{run.stderr.decode(errors='replace')}")
    try:
        plist = plistlib.loads(run.stdout, fmt=plistlib.FMT_XML)
    except Exception as error:  # plistlib raises several types for malformed input
        fail(f"not a valid XML plist: {error}\n{run.stdout.decode(errors='replace')}")

    if sorted(plist) != ["DeviceProperties", "NVRAM", "PlatformInfo"]:
        fail(f"top-level keys {sorted(plist)}")
    devices = plist["DeviceProperties"]["Add"]
    for path, properties in devices.items():
        if not path.startswith("PciRoot(") or not isinstance(properties, dict):
            fail(f"DeviceProperties entry {path!r}: {properties!r}")
        for key, value in properties.items():
            if not isinstance(value, bytes):
                fail(f"{path} {key} is {type(value).__name__}, not data")
    boot_args = plist["NVRAM"]["Add"][NVRAM_GUID]["boot-args"]
    if not isinstance(boot_args, str):
        fail(f"boot-args is {type(boot_args).__name__}, not a string")
    model = plist["PlatformInfo"]["Generic"]["SystemProductName"]
    if not isinstance(model, str):
        fail("SystemProductName is not a string")

    expected_model, expected_args, expected_devices = EXPECTED[machine]
    if model != expected_model:
        fail(f"SystemProductName {model}, expected {expected_model}")
    for word in expected_args:
        if word not in boot_args.split():
            fail(f"boot-args {boot_args!r} lack {word}")
    for path, properties in expected_devices.items():
        for key, value in properties.items():
            actual = devices.get(path, {}).get(key)
            if actual != value:
                fail(f"{path} {key}: {actual!r}, expected {value!r}")


if __name__ == "__main__":
    main()
