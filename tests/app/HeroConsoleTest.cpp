// The hero in the whole game, driven as a player drives it: after tap to play and the start
// phase a swipe left moves it one lane, a swipe up leaves the ground, a swipe down rolls; and
// two processes given the same seed and the same inputs at the same frames play the same run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleSession.h"

namespace {

// The guide's moves (left, right, up, down, the board), then the head start that ends it; the
// run then goes on over the ordinary track.
const std::vector<std::string> kGuide = {"swipe left",
                                         "wait 0.8",
                                         "swipe right",
                                         "wait 0.8",
                                         "swipe up",
                                         "wait 1.4",
                                         "swipe down",
                                         "wait 1.4",
                                         "doubletap",
                                         "wait 0.5",
                                         "click PanelShowBuyItems(Clone)",
                                         "wait 0.5"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(HeroConsole, SwipesMoveJumpAndRollTheHero) {
    TempDataDir data;
    ConsoleRun run = RunConsole({"--data", data.str(), "--seed", "3"},
                                {"wait 6", "hero", "click ClickPlayGame", "wait 2.5", "get statusGame",
                                 "hero", "swipe left", "frames 30", "hero", "swipe up", "frames 12", "hero",
                                 "swipe down", "frames 8", "hero", "get statusGame", "quit"});
    ASSERT_EQ(run.answers.size(), 17u);
    EXPECT_EQ(run.answers[1], "x=0.000 y=0.000 lane=0 status=run") << "the hero on the menu";
    EXPECT_EQ(run.answers[4], "play");
    EXPECT_EQ(run.answers[5].substr(0, 6), "x=0.00");
    EXPECT_NE(run.answers[8].find("x=-5.000"), std::string::npos) << run.answers[8];
    EXPECT_NE(run.answers[8].find("lane=-1"), std::string::npos) << run.answers[8];
    EXPECT_NE(run.answers[11].find("status=jump"), std::string::npos) << run.answers[11];
    const float y = std::stof(run.answers[11].substr(run.answers[11].find("y=") + 2));
    EXPECT_GT(y, 1.0f) << "off the ground";
    // Rolling brings a hero in the air down at once.
    const float rolled = std::stof(run.answers[14].substr(run.answers[14].find("y=") + 2));
    EXPECT_LT(rolled, 0.3f) << run.answers[14];
    EXPECT_EQ(run.answers[15], "play");
}

TEST(HeroConsole, TheSameSeedAndInputsPlayTheSameRunInTwoProcesses) {
    std::vector<std::string> commands = Then({"wait 6", "click ClickPlayGame", "wait 2.5"}, kGuide);
    // Twenty seconds of the ordinary track with a swipe every second.
    const char* pattern[] = {"swipe left", "swipe up",    "swipe right",
                             "swipe down", "swipe right", "swipe up"};
    for (int i = 0; i < 20; ++i)
        commands = Then(commands, {pattern[i % 6], "wait 1"});
    commands = Then(commands,
                    {"get statusGame", "get scorePlayer", "get coinPlayer", "get totalKey", "hero", "quit"});
    std::vector<std::vector<std::string>> results;
    for (int process = 0; process < 2; ++process) {
        TempDataDir data;
        ConsoleRun run =
            RunConsole({"--data", data.str(), "--seed", "11", "--device-id",
                        "3f9a27c0d15e4b8a9c6d2e7f0a1b3c5d7e9f1a2b", "--now", "2026-12-20T10:00:00"},
                       commands);
        ASSERT_EQ(run.answers.size(), commands.size());
        results.emplace_back(run.answers.end() - 6, run.answers.end());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0][1], "0") << "the run scored";
}

}  // namespace
