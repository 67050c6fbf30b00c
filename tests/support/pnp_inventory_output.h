#pragma once

// Inventory outputs shaped like Windows PowerShell 5.1 prints them, for tests of the probes that
// work from the PnP buckets. Header-only.

#include <string>
#include <vector>

namespace quelbo::test {

// One inventory entity. The texts are JSON values as written: "null" or a quoted text, and an
// integer or "null" for the problem code.
struct InventoryEntity {
    std::string name;
    std::string pnpClass;
    std::string instanceId; // plain text, escaped when printed
    std::string service = "null";
    std::string errorCode = "0";
};

// A text as ConvertTo-Json writes it: quoted, backslashes doubled, "&" and "'" escaped.
inline std::string powerShellJsonText(const std::string& text) {
    std::string escaped = "\"";
    for (const char c : text) {
        if (c == '&') {
            escaped += "\\u0026";
        } else if (c == '\'') {
            escaped += "\\u0027";
        } else if (c == '\\') {
            escaped += "\\\\";
        } else {
            escaped += c;
        }
    }
    return escaped + "\"";
}

// The inventory script's output: hashtables with their keys in hash order, four-blank
// indentation, two blanks after each colon, CRLF line ends.
inline std::string inventoryOutput(const std::vector<InventoryEntity>& entities) {
    std::string text = "[\r\n";
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const InventoryEntity& e = entities[i];
        const std::string id = powerShellJsonText(e.instanceId);
        text += "    {\r\n"
                "        \"Service\":  " +
                e.service + ",\r\n        \"ConfigManagerErrorCode\":  " + e.errorCode +
                ",\r\n        \"ClassGuid\":  null,\r\n        \"HardwareID\":  " + id +
                ",\r\n        \"PNPDeviceID\":  " + id + ",\r\n        \"Name\":  " + e.name +
                ",\r\n        \"Description\":  " + e.name +
                ",\r\n        \"PNPClass\":  " + e.pnpClass + "\r\n    }" +
                (i + 1 < entities.size() ? ",\r\n" : "\r\n");
    }
    return text + "]\r\n";
}

// The device property script's output for a device with one location path.
inline std::string devicePropertiesOutput(const std::string& locationPath,
                                          const std::string& description) {
    return "{\r\n    \"SubClass\":  \"\",\r\n    \"DeviceDescription\":  " +
           powerShellJsonText(description) +
           ",\r\n    \"LocationPaths\":  [\r\n                          " +
           powerShellJsonText(locationPath) + "\r\n                      ]\r\n}\r\n";
}

} // namespace quelbo::test
