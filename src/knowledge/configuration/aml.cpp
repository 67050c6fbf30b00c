#include "knowledge/configuration/aml.h"

#include <stdexcept>

namespace quelbo::aml {

namespace {

bool leadChar(char c) {
    return (c >= 'A' && c <= 'Z') || c == '_';
}
bool nameChar(char c) {
    return leadChar(c) || (c >= '0' && c <= '9');
}

std::vector<std::string> segmentsOf(std::string_view path, bool& absolute) {
    absolute = !path.empty() && path.front() == '\\';
    if (absolute) {
        path.remove_prefix(1);
    }
    std::vector<std::string> segments;
    while (true) {
        const std::size_t dot = path.find('.');
        std::string segment(path.substr(0, dot));
        if (segment.empty() || segment.size() > 4 || !leadChar(segment.front())) {
            throw std::invalid_argument("not an ACPI name: " + std::string(path));
        }
        for (const char c : segment) {
            if (!nameChar(c)) {
                throw std::invalid_argument("not an ACPI name: " + std::string(path));
            }
        }
        segment.resize(4, '_');
        segments.push_back(segment);
        if (dot == std::string_view::npos) {
            break;
        }
        path.remove_prefix(dot + 1);
    }
    return segments;
}

void append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

template <typename Parts> Bytes joined(const Parts& parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        append(out, part);
    }
    return out;
}

// PkgLength counts its own bytes and the body.
Bytes withLength(std::initializer_list<std::uint8_t> opcode, const Bytes& body) {
    std::size_t length = body.size() + 1;
    Bytes lead;
    if (length <= 0x3F) {
        lead = {static_cast<std::uint8_t>(length)};
    } else if (body.size() + 2 <= 0xFFF) {
        length = body.size() + 2;
        lead = {static_cast<std::uint8_t>(0x40 | (length & 0x0F)),
                static_cast<std::uint8_t>(length >> 4)};
    } else if (body.size() + 3 <= 0xFFFFF) {
        length = body.size() + 3;
        lead = {static_cast<std::uint8_t>(0x80 | (length & 0x0F)),
                static_cast<std::uint8_t>((length >> 4) & 0xFF),
                static_cast<std::uint8_t>((length >> 12) & 0xFF)};
    } else {
        throw std::invalid_argument("AML object too large");
    }
    Bytes out(opcode);
    append(out, lead);
    append(out, body);
    return out;
}

} // namespace

bool validName(std::string_view path) {
    try {
        bool absolute = false;
        segmentsOf(path, absolute);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

Bytes name(std::string_view path) {
    bool absolute = false;
    const std::vector<std::string> segments = segmentsOf(path, absolute);
    Bytes out;
    if (absolute) {
        out.push_back('\\');
    }
    if (segments.size() == 2) {
        out.push_back(0x2E);
    } else if (segments.size() > 2) {
        if (segments.size() > 255) {
            throw std::invalid_argument("ACPI path too deep");
        }
        out.push_back(0x2F);
        out.push_back(static_cast<std::uint8_t>(segments.size()));
    }
    for (const std::string& segment : segments) {
        out.insert(out.end(), segment.begin(), segment.end());
    }
    return out;
}

Bytes integer(std::uint64_t value) {
    if (value == 0) {
        return {0x00};
    }
    if (value == 1) {
        return {0x01};
    }
    Bytes out;
    int width = 0;
    if (value <= 0xFF) {
        out.push_back(0x0A);
        width = 1;
    } else if (value <= 0xFFFF) {
        out.push_back(0x0B);
        width = 2;
    } else if (value <= 0xFFFFFFFF) {
        out.push_back(0x0C);
        width = 4;
    } else {
        out.push_back(0x0E);
        width = 8;
    }
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return out;
}

Bytes string(std::string_view text) {
    Bytes out{0x0D};
    for (const char c : text) {
        if (c < 0x01 || static_cast<unsigned char>(c) > 0x7F) {
            throw std::invalid_argument("AML strings hold ASCII only");
        }
        out.push_back(static_cast<std::uint8_t>(c));
    }
    out.push_back(0x00);
    return out;
}

Bytes eisaId(std::string_view id) {
    const auto hex = [&id](char c) -> unsigned {
        if (c >= '0' && c <= '9') {
            return static_cast<unsigned>(c - '0');
        }
        if (c >= 'A' && c <= 'F') {
            return static_cast<unsigned>(c - 'A' + 10);
        }
        throw std::invalid_argument("not an EISA ID: " + std::string(id));
    };
    if (id.size() != 7) {
        throw std::invalid_argument("not an EISA ID: " + std::string(id));
    }
    unsigned letters = 0;
    for (int i = 0; i < 3; ++i) {
        if (id[i] < 'A' || id[i] > 'Z') {
            throw std::invalid_argument("not an EISA ID: " + std::string(id));
        }
        letters = (letters << 5) | static_cast<unsigned>(id[i] - 0x40);
    }
    return {0x0C, static_cast<std::uint8_t>(letters >> 8),
            static_cast<std::uint8_t>(letters & 0xFF),
            static_cast<std::uint8_t>(hex(id[3]) << 4 | hex(id[4])),
            static_cast<std::uint8_t>(hex(id[5]) << 4 | hex(id[6]))};
}

Bytes buffer(const Bytes& contents) {
    return withLength({0x11}, join({integer(contents.size()), contents}));
}

Bytes package(const std::vector<Bytes>& elements) {
    if (elements.size() > 255) {
        throw std::invalid_argument("AML package too large");
    }
    return withLength({0x12}, join({{static_cast<std::uint8_t>(elements.size())}, join(elements)}));
}

Bytes scope(std::string_view path, const Bytes& body) {
    return withLength({0x10}, join({name(path), body}));
}

Bytes device(std::string_view path, const Bytes& body) {
    return withLength({0x5B, 0x82}, join({name(path), body}));
}

Bytes method(std::string_view path, int arguments, const Bytes& body) {
    if (arguments < 0 || arguments > 7) {
        throw std::invalid_argument("a method takes 0 to 7 arguments");
    }
    Bytes inner = name(path);
    inner.push_back(static_cast<std::uint8_t>(arguments)); // NotSerialized, SyncLevel 0
    append(inner, body);
    return withLength({0x14}, inner);
}

Bytes processor(std::string_view path, std::uint8_t id, std::uint32_t blockAddress,
                std::uint8_t blockLength, const Bytes& body) {
    Bytes inner = name(path);
    inner.push_back(id);
    for (int i = 0; i < 4; ++i) {
        inner.push_back(static_cast<std::uint8_t>(blockAddress >> (8 * i)));
    }
    inner.push_back(blockLength);
    append(inner, body);
    return withLength({0x5B, 0x83}, inner);
}

Bytes nameObject(std::string_view path, const Bytes& value) {
    return join({{0x08}, name(path), value});
}

Bytes external(std::string_view path, ObjectType type, int arguments) {
    return join({{0x15},
                 name(path),
                 {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(arguments)}});
}

Bytes ifThen(const Bytes& predicate, const Bytes& body) {
    return withLength({0xA0}, join({predicate, body}));
}

Bytes elseDo(const Bytes& body) {
    return withLength({0xA1}, body);
}

Bytes returnValue(const Bytes& value) {
    return join({{0xA4}, value});
}

Bytes store(const Bytes& value, const Bytes& target) {
    return join({{0x70}, value, target});
}

Bytes condRefOf(std::string_view path) {
    return join({{0x5B, 0x12}, name(path), {0x00}}); // no target
}

Bytes objectTypeOf(std::string_view path) {
    return join({{0x8E}, name(path)});
}

Bytes lEqual(const Bytes& a, const Bytes& b) {
    return join({{0x93}, a, b});
}

Bytes lNotEqual(const Bytes& a, const Bytes& b) {
    return lNot(lEqual(a, b));
}

Bytes lAnd(const Bytes& a, const Bytes& b) {
    return join({{0x90}, a, b});
}

Bytes lOr(const Bytes& a, const Bytes& b) {
    return join({{0x91}, a, b});
}

Bytes lNot(const Bytes& a) {
    return join({{0x92}, a});
}

Bytes call(std::string_view path, const std::vector<Bytes>& arguments) {
    return join({name(path), join(arguments)});
}

Bytes arg(int n) {
    if (n < 0 || n > 6) {
        throw std::invalid_argument("no such argument");
    }
    return {static_cast<std::uint8_t>(0x68 + n)};
}

Bytes local(int n) {
    if (n < 0 || n > 7) {
        throw std::invalid_argument("no such local");
    }
    return {static_cast<std::uint8_t>(0x60 + n)};
}

Bytes ones() {
    return {0xFF};
}

Bytes darwin() {
    return call("_OSI", {string("Darwin")});
}

Bytes statusMethod(std::uint8_t macos, std::uint8_t other) {
    return method(
        "_STA", 0,
        join({ifThen(darwin(), returnValue(integer(macos))), elseDo(returnValue(integer(other)))}));
}

Bytes ssdt(std::string_view tableId, std::uint32_t oemRevision, const Bytes& body) {
    if (tableId.size() > 8) {
        throw std::invalid_argument("an ACPI table ID has at most 8 characters");
    }
    Bytes out{'S', 'S', 'D', 'T', 0, 0, 0, 0, 0x02, 0x00, 'Q', 'U', 'E', 'L', 'B', 'O'};
    for (std::size_t i = 0; i < 8; ++i) {
        out.push_back(i < tableId.size() ? static_cast<std::uint8_t>(tableId[i]) : 0);
    }
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(oemRevision >> (8 * i)));
    }
    append(out, {'Q', 'L', 'B', 'O', 0x01, 0x00, 0x00, 0x00});
    append(out, body);
    const auto length = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    unsigned sum = 0;
    for (const std::uint8_t byte : out) {
        sum += byte;
    }
    out[9] = static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    return joined(parts);
}

Bytes join(const std::vector<Bytes>& parts) {
    return joined(parts);
}

} // namespace quelbo::aml
