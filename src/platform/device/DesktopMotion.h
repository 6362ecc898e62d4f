// Whether the desktop asks its programs for less animation: GTK's "gtk-enable-animations",
// the switch GNOME's "enable-animations" drives, as GTK keeps it in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini (or gtk-4.0). Read from the file, with no helper
// program; a desktop that keeps it nowhere readable says nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace device {

// True when the desktop turned animations off, false when it left them on or says nothing.
bool DesktopAsksForLessMotion();

// The setting in one GTK settings.ini's text: false when animations are off ("false", "0",
// "no"), true when on; nothing when the [Settings] group does not name it.
std::optional<bool> AnimationsEnabledInSettingsIni(std::string_view text);

// The setting as the files under `configHome` (what $XDG_CONFIG_HOME names) hold it: GTK 4's
// file first, then GTK 3's.
std::optional<bool> AnimationsEnabledUnder(const std::filesystem::path& configHome);

}  // namespace device
