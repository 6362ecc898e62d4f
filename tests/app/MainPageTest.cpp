// The main page in the whole game, headless: from the loading screen to the menu, tap to play,
// and the run under way.
#include <gtest/gtest.h>

#include "ConsoleSession.h"

// Answers come back in command order, so the ten strings compared below pair one to one with the
// ten commands; a command added in the middle needs its answer added at the same position.
TEST(MainPage, TapToPlayFromTheMenuStartsARun) {
    TempDataDir data;
    ConsoleRun run =
        RunConsole({"--data", data.str()},
                   {"wait 5", "get statusGame", "find ContainMainGame/ContainUIMenu", "click ClickPlayGame",
                    "wait 2", "get statusGame", "find ContainMainGame/ContainUIMenu",
                    "find ContainMainGame/ContainUIPlay", "click ButtonShopClick", "quit"});
    // The click on the shop button has to fail here, which shows that a menu button is out of
    // reach during a run.
    EXPECT_EQ(run.answers,
              (std::vector<std::string>{"ok", "menu", "active", "ok", "ok", "play", "inactive", "active",
                                        "error: no active button named 'ButtonShopClick'", "ok"}));
}

// Each page is looked up in both directions, so two pages active at once would fail.
TEST(MainPage, APendingPageLeadsBackToTheMenu) {
    TempDataDir data;
    ConsoleRun run =
        RunConsole({"--data", data.str()},
                   {"wait 5", "click ButtonShopClick", "find ContainMainGame", "find ContainShopItem", "back",
                    "frames 2", "find ContainShopItem", "find ContainMainGame", "get statusGame", "quit"});
    EXPECT_EQ(run.answers, (std::vector<std::string>{"ok", "ok", "inactive", "active", "ok", "ok", "inactive",
                                                     "active", "menu", "ok"}));
}
