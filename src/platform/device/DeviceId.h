// The device's unique identifier: 40 lowercase hex characters made once from the system's
// random source and kept in the file "device-id" beside the settings store. --device-id
// overrides it in the caller; this only deals with the kept one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace device {

// Reads the id kept in dataDir, or makes and keeps a new one (creating the folder). A damaged
// file (wrong length or characters, a folder in its place) is moved aside under a dated name
// and a new id is made, with one line on stderr. When
// the id cannot be written, a fresh id serves this session and one line says so.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir);

// Exactly 40 characters of 0-9 and a-f.
bool IsWellFormedDeviceId(std::string_view text);

std::filesystem::path DeviceIdFileIn(const std::filesystem::path& dataDir);

}  // namespace device
