// The data folder: XDG rules first, then the home folder from the password database when
// HOME is not set (a service or a stripped environment).
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace store {
namespace {

constexpr const char* folderName = "kestrovan-dash";
constexpr const char* settingsFileName = "settings.db";

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;

    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    // No home at all: keep the files next to where the game was started rather than nowhere.
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : here;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return std::filesystem::path(dataHome) / folderName;
    return HomeDir() / ".local" / "share" / folderName;
}

std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDir) {
    return dataDir / settingsFileName;
}

}  // namespace store
