/*
 * Turns Windows device instance IDs and location paths into the identifiers and firmware paths
 * that a category entry stores. Each public function cuts its input with splitAt and builds its
 * result from the pieces in order; no state is kept between calls. The two path functions take the
 * bracketed part of an item with firstCapture, and the PCI one rewrites its numbers through
 * parseNumber and hex, throwing on malformed ones.
 */
#include "backends/windows/device_id.h"

#include "model/record_keys.h"

#include "model/text.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quelbo {

namespace {

// The pieces are views, so text must outlive them. Empty text gives one empty piece, which is why
// parseDeviceId can read pieces[0] unchecked.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const auto at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(at + 1);
    }
}

// Text of the full width or more comes back whole; the comparison also keeps the unsigned
// subtraction from wrapping. With width 4, "INT" becomes "0INT".
std::string leftPadded(std::string_view text, std::size_t width) {
    std::string padded(text.size() < width ? width - text.size() : 0, '0');
    padded.append(text);
    return padded;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The capture of the first match of the pattern  <prefix>\((<class>+)\)  in text, where the
// class is decimal digits or word characters.
std::optional<std::string_view> firstCapture(std::string_view text, std::string_view prefix,
                                             bool (*inClass)(char)) {
    const std::string opening = std::string(prefix) + "(";
    // A bracket that is empty, unclosed or holds a character outside the class is passed over, and
    // the search resumes one character later.
    for (auto at = text.find(opening); at != std::string_view::npos;
         at = text.find(opening, at + 1)) {
        const std::size_t start = at + opening.size();
        std::size_t end = start;
        while (end < text.size() && inClass(text[end])) {
            ++end;
        }
        if (end > start && end < text.size() && text[end] == ')') {
            return text.substr(start, end - start);
        }
    }
    return std::nullopt;
}

std::uint64_t parseNumber(std::string_view text, unsigned base) {
    const NumberReading reading = readUnsigned(text, {.base = base});
    switch (reading.error) {
    case NumberError::None:
        break;
    case NumberError::Empty:
        throw std::invalid_argument("not a number: empty text");
    case NumberError::TooLarge:
        throw std::invalid_argument("number too large: " + std::string(text));
    case NumberError::MissingPrefix:
    case NumberError::NotANumber:
        throw std::invalid_argument("not a " + std::string(base == 16 ? "hexadecimal" : "decimal") +
                                    " number: " + std::string(text));
    }
    return reading.value;
}

std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Digits come out lowest first and go in front: 28 gives "c", then "1c". Testing at the end
    // lets 0 yield "0".
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

} // namespace

DeviceIdInfo parseDeviceId(std::string_view instanceId) {
    DeviceIdInfo info = Json::object();
    const auto pieces = splitAt(instanceId, '\\');
    info[recordkey::kBusType] = std::string(pieces[0]);
    if (pieces.size() < 2) {
        return info;
    }
    const std::string_view devicePart = pieces[1];
    if (devicePart.find('&') == std::string_view::npos) {
        info["Device"] = std::string(devicePart);
        return info;
    }

    // Without underscores a key and its value part at a fixed length: VEN_8086 becomes VEN8086,
    // and substr(3) leaves 8086.
    std::string compact;
    for (const char c : devicePart) {
        if (c != '_') {
            compact.push_back(c);
        }
    }
    std::optional<std::string> vendor, dev, pid, hid, subsystem;
    for (const std::string_view token : splitAt(compact, '&')) {
        if (token.starts_with("VEN")) {
            vendor = leftPadded(token.substr(3), 4);
        } else if (token.starts_with("DEV")) {
            dev = std::string(token.substr(3));
        } else if (token.starts_with("VID")) {
            vendor = leftPadded(token.substr(3), 4);
        } else if (token.starts_with("PID")) {
            pid = std::string(token.substr(3));
        } else if (token.starts_with("HID")) {
            hid = std::string(token.substr(3));
        } else if (token.starts_with("SUBSYS")) {
            subsystem = std::string(token.substr(6));
        }
        // REV, FUNC, MI, COL, CC and the like say nothing about identity.
    }

    // DEV wins over PID, and PID over HID, whatever their order in the ID. VID_1234&PID_5678 gives
    // 1234-5678.
    if (vendor && (dev || pid || hid)) {
        info[recordkey::kDeviceId] = *vendor + "-" + (dev ? *dev : pid ? *pid : *hid);
    } else {
        // Devices such as ELAN0732&COL01 name themselves by a 7- or 8-character hardware name.
        const std::string_view name = devicePart.substr(0, devicePart.find('&'));
        // The length is that of the original token, underscores included, not of the compact copy.
        if (name.size() == 7 || name.size() == 8) {
            info["Device"] = std::string(name);
        }
    }
    if (subsystem) {
        info[recordkey::kSubsystemId] = *subsystem;
    }
    return info;
}

std::string pciPathFromLocation(std::string_view locationPath) {
    std::vector<std::string> segments;
    bool rootSeen = false;
    for (const std::string_view item : splitAt(locationPath, '#')) {
        // PCIROOT has to be tested before PCI, since it begins with the same letters.
        if (item.starts_with("PCIROOT")) {
            const auto digits = firstCapture(item, "PCIROOT", isDigit);
            // Only the first readable root counts; later ones are ignored, wherever they stand.
            if (digits && !rootSeen) {
                // Windows puts the root first. One after a PCI item would end up inside the
                // path and name a device that does not exist, so such a path is malformed.
                if (!segments.empty()) {
                    throw std::invalid_argument("PCIROOT after a PCI item: " +
                                                std::string(locationPath));
                }
                segments.push_back("PciRoot(0x" + hex(parseNumber(*digits, 10)) + ")");
                rootSeen = true;
            }
        } else if (item.starts_with("PCI")) {
            // Letters beyond F pass this class, so PCI(00G0) is captured and then makes
            // parseNumber throw. An item without a usable bracket is merely skipped.
            const auto capture = firstCapture(item, "PCI", isWordCharacter);
            if (!capture) {
                continue;
            }
            // PCI(1D02) is cut into 1D and 02 and becomes Pci(0x1d,0x2). A capture of another
            // length is read as one number.
            if (capture->size() == 4) {
                // Device and function, two hexadecimal digits each.
                segments.push_back("Pci(0x" + hex(parseNumber(capture->substr(0, 2), 16)) + ",0x" +
                                   hex(parseNumber(capture->substr(2, 2), 16)) + ")");
            } else {
                segments.push_back("Pci(0x" + hex(parseNumber(*capture, 16)) + ")");
            }
        }
        // USBROOT, USB, ACPI and other items are no part of the PCI path.
    }
    // PCI(0200) alone therefore gives PciRoot(0x0)/Pci(0x2,0x0), and a path without PCI items
    // gives just the root.
    if (!rootSeen) {
        segments.insert(segments.begin(), "PciRoot(0x0)");
    }
    std::string path;
    for (const auto& segment : segments) {
        if (!path.empty()) {
            path.push_back('/');
        }
        path += segment;
    }
    return path;
}

std::string acpiPathFromLocation(std::string_view locationPath) {
    std::string path;
    bool first = true;
    for (const std::string_view item : splitAt(locationPath, '#')) {
        // Items of another kind add nothing; without any ACPI item the result is empty.
        const auto name = firstCapture(item, "ACPI", isWordCharacter);
        if (!name) {
            continue;
        }
        // firstCapture never returns an empty name, so size() - 1 cannot wrap.
        if (first) {
            // The root scope comes padded to four characters ("_SB_") and is written \_SB.
            path.assign(1, '\\');
            path.append(name->substr(0, name->size() - 1));
            first = false;
        } else {
            path += ".";
            path += *name;
        }
    }
    // This holds only when the last name is a lone underscore: \_SB.PCI0._ becomes \_SB.PCI0,
    // while a name such as GFX_ keeps its underscore.
    if (path.ends_with("._")) {
        path.resize(path.size() - 2);
    }
    return path;
}

} // namespace quelbo
