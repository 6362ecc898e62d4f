// Where the data folder goes by default: XDG_DATA_HOME when it is an absolute path, else the
// home folder's .local/share.
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = getenv(name)) previous = old;
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> previous;
};

struct DataDirCase {
    const char* xdgDataHome;
    const char* expected;
};

// Named in test output by its text rather than its bytes.
void PrintTo(const DataDirCase& c, std::ostream* out) {
    *out << (c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)");
}

class DefaultDataDirTest : public testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDirTest, FollowsTheXdgRules) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv dataHome("XDG_DATA_HOME", GetParam().xdgDataHome);
    EXPECT_EQ(store::DefaultDataDir(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultDataDirTest,
                         testing::Values(DataDirCase{"/data/xdg", "/data/xdg/kestrovan-dash"},
                                         DataDirCase{nullptr, "/home/player/.local/share/kestrovan-dash"},
                                         DataDirCase{"", "/home/player/.local/share/kestrovan-dash"},
                                         DataDirCase{"relative/dir",
                                                     "/home/player/.local/share/kestrovan-dash"}));

TEST(DataDir, TheSettingsFileSitsInTheDataFolder) {
    EXPECT_EQ(store::SettingsFileIn("/data/kd"), std::filesystem::path("/data/kd/settings.db"));
}

}  // namespace
