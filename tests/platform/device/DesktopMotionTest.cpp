// The desktop's wish for less animation, as GTK's settings.ini files hold it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/device/DesktopMotion.h"

namespace device {
namespace {

// Reads GTK's animation switch, first from the text of a single settings file and then from a
// configuration folder with files for two GTK versions. The answer has three states: on, off, or
// nothing said. The third is what lets the folder lookup move on from one file to the other.
TEST(DesktopMotion, TheSettingsGroupsAnimationSwitchIsRead) {
    struct Case {
        const char* text;
        std::optional<bool> enabled;
    };
    // A key counts only inside [Settings], with or without spaces around the equals sign, with
    // either line ending, and without a final line break. A repeated key takes its last value,
    // while a commented-out or unreadable one says nothing, which is not the same as false.
    const Case cases[] = {
        {"[Settings]\ngtk-enable-animations=false\n", false},
        {"[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations = 0\n", false},
        {"[Settings]\r\ngtk-enable-animations=true\r\n", true},
        {"[Settings]\ngtk-enable-animations=1", true},
        {"[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
        {"[Other]\ngtk-enable-animations=false\n", std::nullopt},
        {"gtk-enable-animations=false\n", std::nullopt},
        {"[Settings]\n# gtk-enable-animations=false\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations=perhaps\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations=true\ngtk-enable-animations=false\n", false},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnimationsEnabledInSettingsIni(c.text), c.enabled);
    }
}

TEST(DesktopMotion, GtkFoursFileComesBeforeGtkThrees) {
    // mkdtemp writes the generated name over the X's, so it needs a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/kd-gtk-XXXXXX";
    const std::filesystem::path home = ::mkdtemp(tmpl);
    const auto write = [&home](const char* folder, const char* text) {
        std::filesystem::create_directories(home / folder);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next lookup. Opening it also empties the file, so a second write replaces the first.
        std::ofstream(home / folder / "settings.ini") << text;
    };
    EXPECT_EQ(AnimationsEnabledUnder(home), std::nullopt) << "no files";
    write("gtk-3.0", "[Settings]\ngtk-enable-animations=false\n");
    EXPECT_EQ(AnimationsEnabledUnder(home), false);
    write("gtk-4.0", "[Settings]\ngtk-enable-animations=true\n");
    EXPECT_EQ(AnimationsEnabledUnder(home), true);
    write("gtk-4.0", "[Settings]\ngtk-theme-name=Adwaita\n");
    EXPECT_EQ(AnimationsEnabledUnder(home), false) << "a GTK 4 file that says nothing";
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace device
