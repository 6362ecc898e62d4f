// Where the game keeps its own files on this machine: the settings store and the device id.
// The folder can be replaced with --data DIR; everything else takes the folder as an argument.
#pragma once

#include <filesystem>

namespace store {

// $XDG_DATA_HOME/kestrovan-dash, or ~/.local/share/kestrovan-dash when XDG_DATA_HOME is unset,
// empty or relative (a relative value is invalid by the XDG rules and would follow the
// current folder around).
std::filesystem::path DefaultDataDir();

// The settings store's file inside a data folder.
std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDir);

}  // namespace store
