/*
 * Works out whether the user has switched desktop animations off, from the settings files in their
 * configuration folder. DesktopAsksForLessMotion picks that folder from the environment,
 * AnimationsEnabledUnder reads the files in order, and AnimationsEnabledInSettingsIni parses the
 * text of each. An empty optional means "not stated" on the way back up, and only the outermost
 * function turns it into false.
 */
#include "platform/device/DesktopMotion.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/TextScan.h"

namespace device {

using engine::scan::Trim;

std::optional<bool> AnimationsEnabledInSettingsIni(std::string_view text) {
    std::optional<bool> found;
    bool inSettings = false;
    for (std::string_view line : engine::scan::Split(text, '\n')) {
        line = Trim(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // Any other group header ends the group, so the same key elsewhere is ignored.
            inSettings = line == "[Settings]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSettings || equals == std::string_view::npos) continue;
        if (Trim(line.substr(0, equals)) != "gtk-enable-animations") continue;
        const std::string_view value = Trim(line.substr(equals + 1));
        // GLib's key files read booleans as true/false or 1/0; anything else leaves it unset.
        if (value == "false" || value == "0" || value == "no")
            found = false;
        else if (value == "true" || value == "1" || value == "yes")
            found = true;
    }
    // The last recognised value wins; an unrecognised one after it changes nothing.
    return found;
}

std::optional<bool> AnimationsEnabledUnder(const std::filesystem::path& configHome) {
    for (const char* file : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"}) {
        std::ifstream in(configHome / file);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        // A file that opens but doesn't state the setting falls through to the next one.
        if (const std::optional<bool> enabled = AnimationsEnabledInSettingsIni(text.str())) return enabled;
    }
    return std::nullopt;
}

bool DesktopAsksForLessMotion() {
    std::filesystem::path configHome;
    // Only an absolute path is accepted; an unset, empty or relative value falls back to HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        configHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        configHome = std::filesystem::path(home) / ".config";
    else
        return false;
    const std::optional<bool> enabled = AnimationsEnabledUnder(configHome);
    return enabled && !*enabled;
}

}  // namespace device
