/*
 * Looks for a dark-theme preference in the GTK_THEME variable, then in the settings.ini of GTK 4,
 * then in that of GTK 3, and stops at the first that gives an answer. Empty environment variables
 * count as unset. When none answers the result is nullopt, which is distinct from false.
 */
#include "platform/system_theme.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace quelbo {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// gtk-application-prefer-dark-theme from a GTK settings.ini, if the file sets it.
std::optional<bool> preferDarkFromGtkSettings(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const auto equals = line.find('=');
        // Section headers are not looked at, so the key counts wherever it stands in the file.
        if (equals == std::string::npos || trimmed(std::string_view(line).substr(0, equals)) !=
                                               "gtk-application-prefer-dark-theme") {
            continue;
        }
        const std::string value = trimmed(std::string_view(line).substr(equals + 1));
        if (value == "1" || value == "true") {
            return true;
        }
        // A value of another form, such as "TRUE", decides nothing; the search goes on with the
        // later lines.
        if (value == "0" || value == "false") {
            return false;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> systemPrefersDark() {
    // A theme forced for GTK programs names its variant after a colon ("Adwaita:dark").
    if (const char* gtkTheme = std::getenv("GTK_THEME"); gtkTheme && *gtkTheme) {
        return std::string_view(gtkTheme).ends_with(":dark");
    }
    std::string configHome;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        configHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        configHome = std::string(home) + "/.config";
    } else {
        return std::nullopt;
    }
    for (const char* version : {"gtk-4.0", "gtk-3.0"}) {
        // Tests whether there is an answer, not what it is: an explicit false from GTK 4 is
        // returned without asking GTK 3.
        if (auto dark = preferDarkFromGtkSettings(configHome + "/" + version + "/settings.ini")) {
            return dark;
        }
    }
    return std::nullopt;
}

} // namespace quelbo
