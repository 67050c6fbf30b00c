#pragma once

// Canned PowerShell output for the device probes, shaped as Windows PowerShell 5.1 prints it
// (see shared/data/powershell-output.md): CRLF line ends, four-blank indentation, two blanks
// after each colon, "&" and "'" escaped as \u0026 and \u0027, hashtables in hash order, a bare
// object for a single result. Header-only.

#include "model/json.h"
#include "support/scripted_process_runner.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo::test {

// Text with every "\n" written as "\r\n".
inline std::string crlf(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result.push_back('\r');
        }
        result.push_back(c);
    }
    return result;
}

// A JSON text literal as ConvertTo-Json writes it, or null.
inline std::string psText(const std::optional<std::string>& text) {
    if (!text) {
        return "null";
    }
    std::string quoted = "\"";
    for (const char c : *text) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '&':
            quoted += "\\u0026";
            break;
        case '\'':
            quoted += "\\u0027";
            break;
        case '<':
            quoted += "\\u003c";
            break;
        case '>':
            quoted += "\\u003e";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

// One Win32_PnPEntity as the inventory script's hashtable prints it.
struct PnpEntityText {
    std::optional<std::string> pnpClass;
    std::optional<std::string> name;
    std::string instanceId;
    std::optional<std::string> description = std::nullopt;
    std::optional<std::string> service = std::nullopt;
};

// The entity as one element of the inventory's array (indented by four blanks).
inline std::string pnpEntityText(const PnpEntityText& entity) {
    return "    {\r\n"
           "        \"Service\":  " +
           psText(entity.service) +
           ",\r\n"
           "        \"ConfigManagerErrorCode\":  0,\r\n"
           "        \"ClassGuid\":  \"{4d36e968-e325-11ce-bfc1-08002be10318}\",\r\n"
           "        \"HardwareID\":  " +
           psText(entity.instanceId) +
           ",\r\n"
           "        \"PNPDeviceID\":  " +
           psText(entity.instanceId) +
           ",\r\n"
           "        \"Name\":  " +
           psText(entity.name) +
           ",\r\n"
           "        \"Description\":  " +
           psText(entity.description) +
           ",\r\n"
           "        \"PNPClass\":  " +
           psText(entity.pnpClass) + "\r\n    }";
}

// The decoded entity, as the inventory files it in a bucket.
inline Json pnpEntity(const PnpEntityText& entity) {
    return Json::parse(pnpEntityText(entity));
}

// The inventory script's whole output.
inline std::string pnpInventoryOutput(const std::vector<PnpEntityText>& entities) {
    std::string text = "[\r\n";
    for (std::size_t i = 0; i < entities.size(); ++i) {
        text += pnpEntityText(entities[i]) + (i + 1 < entities.size() ? ",\r\n" : "\r\n");
    }
    return text + "]\r\n";
}

// The output of the device property script (a hashtable, so in hash order). No location paths
// print as the empty text.
inline std::string devicePropertiesOutput(const std::string& subClass,
                                          const std::optional<std::string>& description,
                                          const std::vector<std::string>& locationPaths) {
    std::string paths;
    if (locationPaths.empty()) {
        paths = "\"\"";
    } else {
        paths = "[\r\n";
        for (std::size_t i = 0; i < locationPaths.size(); ++i) {
            paths += "                          " + psText(locationPaths[i]) +
                     (i + 1 < locationPaths.size() ? ",\r\n" : "\r\n");
        }
        paths += "                      ]";
    }
    return "{\r\n"
           "    \"SubClass\":  " +
           subClass +
           ",\r\n"
           "    \"DeviceDescription\":  " +
           psText(description.value_or("")) +
           ",\r\n"
           "    \"LocationPaths\":  " +
           paths + "\r\n}\r\n";
}

// ConvertTo-Json of an ordered dictionary keyed by instance ID, as the batched device queries
// print it: each value (a whole output of its own, as the functions here make them) stands
// under its key, its later lines indented to the key's column.
inline std::string keyedOutput(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = "{\r\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string head = "    " + psText(values[i].first) + ":  ";
        std::string value = values[i].second;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
            value.pop_back();
        }
        text += (i > 0 ? ",\r\n" : "") + head;
        std::size_t start = 0;
        for (std::size_t end = value.find("\r\n"); end != std::string::npos;
             end = value.find("\r\n", start)) {
            text += value.substr(start, end - start) + "\r\n";
            start = end + 2;
            if (start < value.size() && value.compare(start, 2, "\r\n") != 0) {
                text += std::string(head.size(), ' ');
            }
        }
        text += value.substr(start);
    }
    return text + "\r\n}\r\n";
}

// The line the joined run of machine-wide queries prints as one query ends: ConvertTo-Json
// -Compress of its name and the text it prints when it runs alone (null: it wrote an error).
inline std::string joinedLine(const std::string& name, const std::optional<std::string>& printed) {
    return "{\"JoinedQuery\":" + psText(name) + ",\"Printed\":" + psText(printed) + "}\r\n";
}

// The joined run's whole output: a line per query, in order.
inline std::string joinedOutput(const std::vector<std::pair<std::string, std::string>>& printed) {
    std::string text;
    for (const auto& [name, each] : printed) {
        text += joinedLine(name, each);
    }
    return text;
}

// One Win32_DeviceMemoryAddress as ConvertTo-Json prints a CIM instance, at the given indent
// (0 for a bare object, 4 inside an array). The CIM members past the default depth come out as
// type names.
inline std::string memoryRangeText(std::uint64_t start, std::uint64_t end, int indent = 0) {
    char name[64];
    std::snprintf(name, sizeof name, "0x%llX-0x%llX", static_cast<unsigned long long>(start),
                  static_cast<unsigned long long>(end));
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string lines[] = {
        "{",
        "    \"Caption\":  \"" + std::string(name) + "\",",
        "    \"Description\":  \"" + std::string(name) + "\",",
        "    \"InstallDate\":  null,",
        "    \"Name\":  \"" + std::string(name) + "\",",
        "    \"Status\":  \"OK\",",
        "    \"CSCreationClassName\":  \"Win32_ComputerSystem\",",
        "    \"CSName\":  \"DESKTOP-7H2K1QF\",",
        "    \"CreationClassName\":  \"Win32_DeviceMemoryAddress\",",
        "    \"EndingAddress\":  " + std::to_string(end) + ",",
        "    \"StartingAddress\":  " + std::to_string(start) + ",",
        "    \"MemoryType\":  \"ReadWrite\",",
        "    \"PSComputerName\":  null,",
        "    \"CimClass\":  {",
        "                     \"CimSuperClassName\":  \"CIM_MemoryMappedIO\",",
        "                     \"CimSuperClass\":  \"ROOT/cimv2:CIM_MemoryMappedIO\",",
        "                     \"CimClassProperties\":  \"Caption Description InstallDate Name "
        "Status CSCreationClassName CSName CreationClassName EndingAddress StartingAddress "
        "MemoryType\",",
        "                     \"CimClassQualifiers\":  \"dynamic Locale provider UUID\",",
        "                     \"CimClassMethods\":  \"\",",
        "                     \"CimSystemProperties\":  "
        "\"Microsoft.Management.Infrastructure.CimSystemProperties\"",
        "                 },",
        "    \"CimInstanceProperties\":  [",
        "                                  \"Caption = \\\"" + std::string(name) + "\\\"\",",
        "                                  \"EndingAddress = " + std::to_string(end) + "\",",
        "                                  \"StartingAddress = " + std::to_string(start) + "\"",
        "                              ],",
        "    \"CimSystemProperties\":  {",
        "                                \"Namespace\":  \"root/cimv2\",",
        "                                \"ServerName\":  \"DESKTOP-7H2K1QF\",",
        "                                \"ClassName\":  \"Win32_DeviceMemoryAddress\",",
        "                                \"Path\":  null",
        "                            }",
        "}",
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        text += pad + lines[i] + (i + 1 < std::size(lines) ? "\r\n" : "");
    }
    return text;
}

struct MemoryRange {
    std::uint64_t start;
    std::uint64_t end;
};

// The memory range script's output: a bare object for one range, an array for more.
inline std::string memoryRangesOutput(const std::vector<MemoryRange>& ranges) {
    if (ranges.size() == 1) {
        return memoryRangeText(ranges[0].start, ranges[0].end) + "\r\n";
    }
    std::string text = "[\r\n";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        text += memoryRangeText(ranges[i].start, ranges[i].end, 4) +
                (i + 1 < ranges.size() ? ",\r\n" : "\r\n");
    }
    return text + "]\r\n";
}

// Needles that pick one device's query out of the scripts a probe sends.
inline std::string propertiesNeedle(const std::string& instanceId) {
    return "-InstanceId '" + instanceId + "' -KeyName @(";
}
inline std::string parentNeedle(const std::string& instanceId) {
    return "-InstanceId '" + instanceId + "' -KeyName 'DEVPKEY_Device_Parent'";
}
inline std::string barTypesNeedle(const std::string& instanceId) {
    return "-InstanceId '" + instanceId + "' -keyName 'DEVPKEY_PciDevice_BarTypes'";
}
inline std::string memoryRangesNeedle(const std::string& instanceId) {
    return "$_.PNPDeviceID -eq '" + instanceId + "' }";
}

// ---------------------------------------------------------------------------------------------
// A whole desktop: Intel UHD 630 and an RTX 3060, an I219-V and a Wi-Fi card, a Realtek codec
// with two endpoints next to Intel and NVIDIA display audio, an Intel Bluetooth radio, a SATA
// and an NVMe controller, the event timer and a Z390 chipset. Secure Boot off, CSM off, AHCI on.

namespace desktop {
inline const std::string kIntelGpu =
    R"(PCI\VEN_8086&DEV_3E92&SUBSYS_86941043&REV_00\3&11583659&0&10)";
inline const std::string kNvidiaGpu =
    R"(PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&2283F625&0&0008)";
inline const std::string kEthernet =
    R"(PCI\VEN_8086&DEV_15BC&SUBSYS_86721043&REV_10\3&11583659&0&FE)";
inline const std::string kWifi = R"(PCI\VEN_8086&DEV_A370&SUBSYS_00348086&REV_10\3&11583659&0&A3)";
inline const std::string kCodec =
    R"(HDAUDIO\FUNC_01&VEN_10EC&DEV_0887&SUBSYS_10438698&REV_1003\4&2D1B5C4A&0&0001)";
inline const std::string kAudioController =
    R"(PCI\VEN_8086&DEV_A348&SUBSYS_86941043&REV_10\3&11583659&0&FB)";
inline const std::string kSpeakers =
    R"(SWD\MMDEVAPI\{0.0.0.00000000}.{3F1B4C2E-8B5D-4E0A-9C27-1D5E6F7A8B9C})";
inline const std::string kMicrophone =
    R"(SWD\MMDEVAPI\{0.0.1.00000000}.{7A2C9E41-0D3B-4F6E-8A15-2B4C6D8E0F13})";
inline const std::string kBluetooth = R"(USB\VID_8087&PID_0AAA&REV_0002\5&2C1F4E3D&0&14)";
inline const std::string kSata = R"(PCI\VEN_8086&DEV_A352&SUBSYS_86941043&REV_10\3&11583659&0&B8)";
inline const std::string kNvme = R"(PCI\VEN_144D&DEV_A808&SUBSYS_A801144D&REV_00\4&3A0E5E8&0&00E8)";
inline const std::string kHpet = R"(ACPI\PNP0103\0)";

inline std::vector<PnpEntityText> inventory() {
    return {
        {"System", "Intel(R) 300 Series Chipset Family LPC Controller (Z390) - A305",
         R"(PCI\VEN_8086&DEV_A305&SUBSYS_86941043&REV_10\3&11583659&0&F8)"},
        {"Display", "Intel(R) UHD Graphics 630", kIntelGpu, "Intel(R) UHD Graphics 630"},
        {"Display", "NVIDIA GeForce RTX 3060", kNvidiaGpu, "NVIDIA GeForce RTX 3060"},
        {"Display", "Microsoft Basic Display Adapter", R"(ROOT\BASICDISPLAY\0000)"},
        {"Net", "Intel(R) Ethernet Connection (7) I219-V", kEthernet},
        {"Net", "WAN Miniport (IP)", R"(SWD\MSRRAS\MS_NDISWANIP)"},
        {"Net", "Intel(R) Wireless-AC 9560 160MHz", kWifi},
        {"MEDIA", "Realtek High Definition Audio", kCodec},
        {"MEDIA", "Intel(R) Display Audio",
         R"(HDAUDIO\FUNC_01&VEN_8086&DEV_280B&SUBSYS_80860101&REV_1000\4&2D1B5C4A&0&0201)"},
        {"MEDIA", "NVIDIA High Definition Audio",
         R"(HDAUDIO\FUNC_01&VEN_10DE&DEV_228E&SUBSYS_397D1462&REV_1001\5&1B4E2F3&0&0001)"},
        {"AudioEndpoint", "Speakers (Realtek High Definition Audio)", kSpeakers},
        {"AudioEndpoint", "Microphone (Realtek High Definition Audio)", kMicrophone},
        {"Bluetooth", "Intel(R) Wireless Bluetooth(R)", kBluetooth},
        {"Bluetooth", "Bluetooth Device (RFCOMM Protocol TDI)", R"(BTH\MS_RFCOMM\7&1F2A3B4C&0&0)"},
        {"HDC", "Standard SATA AHCI Controller", kSata},
        {"SCSIAdapter", "Standard NVM Express Controller", kNvme},
        {"SCSIAdapter", "Microsoft Storage Spaces Controller", R"(ROOT\SPACEPORT\0000)"},
        {"System", "High precision event timer", kHpet, "High precision event timer"},
    };
}

// Answers every query the device and firmware probes send for this machine. Queries of the
// other categories stay unanswered (exit code 1).
inline void answer(ScriptedProcessRunner& processes) {
    processes.answerOutput("Win32_PnPEntity", pnpInventoryOutput(inventory()));

    processes.answerOutput(
        propertiesNeedle(kIntelGpu),
        devicePropertiesOutput("0", "Intel(R) UHD Graphics 630",
                               {"PCIROOT(0)#PCI(0200)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0)"}));
    processes.answerOutput(propertiesNeedle(kNvidiaGpu),
                           devicePropertiesOutput("0", "NVIDIA GeForce RTX 3060",
                                                  {"PCIROOT(0)#PCI(0100)#PCI(0000)",
                                                   "ACPI(_SB_)#ACPI(PCI0)#ACPI(PEG0)#ACPI(PEGP)"}));
    processes.answerOutput(barTypesNeedle(kIntelGpu), "0\r\n");
    processes.answerOutput(barTypesNeedle(kNvidiaGpu), "16777218\r\n");
    processes.answerOutput(memoryRangesNeedle(kIntelGpu),
                           memoryRangesOutput({{0xA0000000, 0xA0FFFFFF}}));
    processes.answerOutput(
        memoryRangesNeedle(kNvidiaGpu),
        memoryRangesOutput(
            {{0xA2000000, 0xA2FFFFFF}, {412316860416, 412585295871}, {0xB000, 0xB07F}}));

    processes.answerOutput(
        propertiesNeedle(kEthernet),
        devicePropertiesOutput("0", std::nullopt,
                               {"PCIROOT(0)#PCI(1F06)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(GLAN)"}));
    processes.answerOutput(
        propertiesNeedle(kWifi),
        devicePropertiesOutput("128", std::nullopt,
                               {"PCIROOT(0)#PCI(1403)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(CNVW)"}));

    processes.answerOutput(parentNeedle(kSpeakers), kCodec + "\r\n");
    processes.answerOutput(parentNeedle(kMicrophone), kCodec + "\r\n");
    processes.answerOutput(parentNeedle(kCodec), kAudioController + "\r\n");
    processes.answerOutput(
        propertiesNeedle(kAudioController),
        devicePropertiesOutput("3", std::nullopt,
                               {"PCIROOT(0)#PCI(1F03)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(HDAS)"}));

    processes.answerOutput(propertiesNeedle(kBluetooth),
                           devicePropertiesOutput("\"\"", "Intel(R) Wireless Bluetooth(R)",
                                                  {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(14)",
                                                   "ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#"
                                                   "ACPI(HS14)"}));
    processes.answerOutput(
        propertiesNeedle(kSata),
        devicePropertiesOutput("6", std::nullopt,
                               {"PCIROOT(0)#PCI(1700)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(SAT0)"}));
    processes.answerOutput(propertiesNeedle(kNvme),
                           devicePropertiesOutput("8", std::nullopt,
                                                  {"PCIROOT(0)#PCI(1B04)#PCI(0000)",
                                                   "ACPI(_SB_)#ACPI(PCI0)#ACPI(RP21)#ACPI(PXSX)"}));
    processes.answerOutput(propertiesNeedle(kHpet),
                           devicePropertiesOutput("\"\"", std::nullopt,
                                                  {"ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(HPET)"}));

    processes.answerOutput("SecureBoot\\State", "0\r\n");
    processes.answerOutput("SystemStartOptions", "0\r\n");
    processes.answerOutput("storahci", "{\r\n    \"Start\":  0\r\n}\r\n");
}
} // namespace desktop

} // namespace quelbo::test
