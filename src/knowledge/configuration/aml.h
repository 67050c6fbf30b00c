#pragma once

// The ACPI Machine Language bytes of the small tables (SSDTs) Quelbo writes for a machine, so
// that no compiler is needed on the user's PC. Each function returns the bytes of one term;
// the ones with a body compute its package length once the body is known, as the length's own
// size depends on it. Names are ACPI name strings: absolute ("\_SB.PCI0.LPCB", "\_SB_.PR00"),
// or one relative segment ("EC", "_STA"); a segment shorter than four characters is padded with
// "_". All functions throw std::invalid_argument on a name or value ACPI cannot hold, so that a
// bad path from a detection never becomes a table that does not load.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo::aml {

using Bytes = std::vector<std::uint8_t>;

// ExternalOp object types.
enum class ObjectType : std::uint8_t {
    Any = 0x00,
    Integer = 0x01,
    Device = 0x06,
    Method = 0x08,
    Processor = 0x0C,
};

// A name segment or path is valid ACPI: segments of up to four characters, the first A-Z or
// "_", the others also 0-9.
bool validName(std::string_view path);

Bytes name(std::string_view path);
Bytes integer(std::uint64_t value);
Bytes string(std::string_view text);
Bytes eisaId(std::string_view id); // "PNP0C09"
Bytes buffer(const Bytes& contents);
Bytes package(const std::vector<Bytes>& elements);

Bytes scope(std::string_view path, const Bytes& body);
Bytes device(std::string_view path, const Bytes& body);
Bytes method(std::string_view path, int arguments, const Bytes& body);
Bytes processor(std::string_view path, std::uint8_t id, std::uint32_t blockAddress,
                std::uint8_t blockLength, const Bytes& body);
Bytes nameObject(std::string_view path, const Bytes& value); // Name (path, value)
Bytes external(std::string_view path, ObjectType type, int arguments = 0);
Bytes ifThen(const Bytes& predicate, const Bytes& body);
Bytes elseDo(const Bytes& body);
Bytes returnValue(const Bytes& value);
Bytes store(const Bytes& value, const Bytes& target);
Bytes condRefOf(std::string_view path);
Bytes objectTypeOf(std::string_view path);
Bytes lEqual(const Bytes& a, const Bytes& b);
Bytes lNotEqual(const Bytes& a, const Bytes& b);
Bytes lAnd(const Bytes& a, const Bytes& b);
Bytes lOr(const Bytes& a, const Bytes& b);
Bytes lNot(const Bytes& a);
Bytes call(std::string_view path, const std::vector<Bytes>& arguments = {});

Bytes arg(int n);   // Arg0..Arg6
Bytes local(int n); // Local0..Local7
Bytes ones();

// _OSI ("Darwin"): true under macOS.
Bytes darwin();

// Method (_STA) returning `macos` under macOS and `other` otherwise.
Bytes statusMethod(std::uint8_t macos, std::uint8_t other);

// The whole table: the 36-byte SSDT header (OEM "QUELBO", the table ID, revision 2, creator
// "QLBO") before `body`, the length and checksum filled in.
Bytes ssdt(std::string_view tableId, std::uint32_t oemRevision, const Bytes& body);

// Concatenation of terms.
Bytes join(std::initializer_list<Bytes> parts);
Bytes join(const std::vector<Bytes>& parts);

} // namespace quelbo::aml
