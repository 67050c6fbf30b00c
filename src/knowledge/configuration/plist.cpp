#include "knowledge/configuration/plist.h"

#include "model/text.h"

#include <stdexcept>

namespace quelbo {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned chunk = (unsigned{bytes[i]} << 16) |
                               (i + 1 < bytes.size() ? unsigned{bytes[i + 1]} << 8 : 0U) |
                               (i + 2 < bytes.size() ? unsigned{bytes[i + 2]} : 0U);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

void write(std::string& out, const PlistValue& value, int depth) {
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    if (const bool* b = std::get_if<bool>(&value.value)) {
        out += indent + (*b ? "<true/>\n" : "<false/>\n");
    } else if (const std::int64_t* i = std::get_if<std::int64_t>(&value.value)) {
        out += indent + "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (const std::string* s = std::get_if<std::string>(&value.value)) {
        out += indent + "<string>" + escaped(*s) + "</string>\n";
    } else if (const PlistData* d = std::get_if<PlistData>(&value.value)) {
        out += indent + "<data>" + base64(d->bytes) + "</data>\n";
    } else if (const PlistArray* a = std::get_if<PlistArray>(&value.value)) {
        out += indent + "<array>\n";
        for (const PlistValue& element : *a) {
            write(out, element, depth + 1);
        }
        out += indent + "</array>\n";
    } else {
        const PlistDict& dict = std::get<PlistDict>(value.value);
        out += indent + "<dict>\n";
        for (const auto& [key, element] : dict) {
            out += indent + "\t<key>" + escaped(key) + "</key>\n";
            write(out, element, depth + 1);
        }
        out += indent + "</dict>\n";
    }
}

template <typename Value> Value* findIn(Value& root, std::string_view path) {
    Value* at = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view key = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        auto* dict = std::get_if<PlistDict>(&at->value);
        if (dict == nullptr) {
            return nullptr;
        }
        Value* next = nullptr;
        for (auto& [name, element] : *dict) {
            if (name == key) {
                next = &element;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

} // namespace

PlistData plistDataOfHex(std::string_view hex) {
    PlistData data;
    int high = -1;
    for (const char c : hex) {
        if (c == ' ') {
            continue;
        }
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            throw std::invalid_argument("not a hexadecimal digit in data: " + std::string(hex));
        }
        if (high < 0) {
            high = digit;
        } else {
            data.bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument("odd number of hexadecimal digits in data: " +
                                    std::string(hex));
    }
    return data;
}

PlistValue* plistFind(PlistValue& root, std::string_view path) {
    return findIn(root, path);
}

const PlistValue* plistFind(const PlistValue& root, std::string_view path) {
    return findIn(root, path);
}

void plistSet(PlistValue& root, std::string_view path, std::string_view key, PlistValue value) {
    PlistValue* at = plistFind(root, path);
    PlistDict* dict = at ? std::get_if<PlistDict>(&at->value) : nullptr;
    if (dict == nullptr) {
        throw std::logic_error("no dictionary at " + std::string(path));
    }
    for (auto& [name, element] : *dict) {
        if (name == key) {
            element = std::move(value);
            return;
        }
    }
    dict->emplace_back(std::string(key), std::move(value));
}

std::string plistXml(const PlistValue& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    write(out, root, 0);
    out += "</plist>\n";
    return out;
}

} // namespace quelbo
