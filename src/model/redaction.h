#pragma once

// What a report that a user posts in public must not carry: whatever identifies the person or
// the machine (serial numbers, the Windows product ID, the computer name, a disk's unique ID,
// the serial fields of each EDID, a network adapter's MAC address). Everything a bootloader
// configuration needs (names, device IDs, ACPI and PCI paths, the rest of the EDID, verdicts,
// firmware settings) stays as it is.

#include "model/json.h"

#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// The text that stands in place of every redacted value.
inline constexpr std::string_view kRedactedMarker = "[已隐去]";

// How a redacted value is replaced.
enum class RedactionKind {
    // The whole text becomes kRedactedMarker.
    Whole,
    // An EDID text: only its serial fields are replaced (see redactEdidText).
    Edid,
};

// One entry of the list of what is redacted: a text member named `key` of an object that stands
// under the member `parent` (an array passes its own member name on to its elements), or under
// any member when `parent` is "*".
struct RedactedField {
    std::string_view parent;
    std::string_view key;
    RedactionKind kind;
};

// The one list of what is redacted, used for every output that is meant to be shared.
std::span<const RedactedField> redactedFields();

// A copy of `report` (a snapshot's JSON, the device maps beside it, or both in one object) with
// every member of redactedFields() replaced. Values that are not texts, and empty texts, stay
// as they are: there is nothing in them to hide. Never fails.
Json redactReport(const Json& report);

// An EDID given as hexadecimal byte pairs, either separated by ", " (the raw form) or in one run
// (the form the monitor card copies), with the ID serial number (bytes 12 to 15) set to zero,
// which means "no serial number", the text of every serial-number descriptor (tag 0xFF) replaced
// by "REDACTED", and the checksum of each changed 128-byte block made right again. The result
// keeps the input's form and digit case. A text that is no such EDID (not hexadecimal byte
// pairs, or shorter than one block) is replaced as a whole by kRedactedMarker.
std::string redactEdidText(std::string_view edid);

} // namespace quelbo
