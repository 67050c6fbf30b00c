#include "knowledge/configuration/config_fragment.h"

#include <string_view>
#include <vector>

namespace quelbo {
namespace {

// The GUID of Apple's boot variables, boot-args among them.
constexpr std::string_view kNvramGuid = "7C436110-AB2A-4BBB-A880-FE41995C9F82";

std::vector<unsigned char> bytesOfHex(std::string_view hex) {
    std::vector<unsigned char> bytes;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return {};
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

std::string base64Of(const std::vector<unsigned char>& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned chunk = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string xmlEscaped(std::string_view text) {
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

} // namespace

std::string configFragment(const ConfigPlan& plan) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    const auto key = [&out](int depth, std::string_view name) {
        out += std::string(depth, '\t') + "<key>" + xmlEscaped(name) + "</key>\n";
    };
    const auto open = [&out](int depth) { out += std::string(depth, '\t') + "<dict>\n"; };
    const auto close = [&out](int depth) { out += std::string(depth, '\t') + "</dict>\n"; };
    if (plan.available) {
        key(1, "DeviceProperties");
        open(1);
        key(2, "Add");
        open(2);
        for (const PlanDevice& device : plan.deviceProperties) {
            key(3, device.path);
            open(3);
            for (const PlanProperty& property : device.properties) {
                key(4, property.key);
                out += "\t\t\t\t<data>" + base64Of(bytesOfHex(property.value)) + "</data>\n";
            }
            close(3);
        }
        close(2);
        close(1);
        std::string bootArgs;
        for (const PlanItem& arg : plan.bootArgs) {
            bootArgs += (bootArgs.empty() ? "" : " ") + arg.name;
        }
        key(1, "NVRAM");
        open(1);
        key(2, "Add");
        open(2);
        key(3, kNvramGuid);
        open(3);
        key(4, "boot-args");
        out += "\t\t\t\t<string>" + xmlEscaped(bootArgs) + "</string>\n";
        close(3);
        close(2);
        close(1);
        const std::string model = modelForFragment(plan);
        if (!model.empty()) {
            key(1, "PlatformInfo");
            open(1);
            key(2, "Generic");
            open(2);
            key(3, "SystemProductName");
            out += "\t\t\t<string>" + xmlEscaped(model) + "</string>\n";
            close(2);
            close(1);
        }
    }
    out += "</dict>\n</plist>\n";
    return out;
}

} // namespace quelbo
