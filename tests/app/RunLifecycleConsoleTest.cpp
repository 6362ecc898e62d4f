// The life of a run in the whole game, headless, through the console and the real dialogs: the
// first-run guide, crashes into barriers, the save-me offer and its key costs, the
// not-enough-keys dialog, the one-time first game-over bonus, and which page follows the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ConsoleSession.h"
#include "LiveConsole.h"

namespace {

const std::string kMenu = "ContainMainGame/ContainUIMenu";
const std::string kGuide = "ContainMainGame/ContainUIPlay/PanelGameGuide";
const std::string kSaveMe = "ContainMainGame/Dialogs/MesSaveMeBox";
const std::string kKeyCost = kSaveMe + "/Panel/ButtonSaveMeClick/TextKey";
const std::string kKeysOwned = kSaveMe + "/Panel/TotalKey/Value";
const std::string kNotEnoughKeys = "ContainMainGame/Dialogs/MesNotEnoughKey";
const std::string kBonusFirst = "ContainMainGame/Dialogs/BonusFirstBox";

// One game on a fresh store. With this seed the hero, left in the middle lane, runs into a
// barrier within a few seconds of every start and of every revival.
class RunLifecycle : public ::testing::Test {
protected:
    TempDataDir data;
    LiveConsole game{{"--data", data.str(), "--seed", "5"}};

    void SetUp() override {
        ASSERT_TRUE(game.WaitFor("find " + kMenu, "active", 10)) << "the menu never came";
    }

    // Taps play and waits for the run; without the guide the world has its barriers at once.
    void StartRun(bool guide = false) {
        if (!guide) {
            ASSERT_EQ(game("set gameGuide NO"), "ok");
        }
        ASSERT_EQ(game("click ClickPlayGame"), "ok");
        ASSERT_TRUE(game.WaitFor("get statusGame", "play", 5));
    }

    // Runs on until the hero crashes and the save-me dialog has opened.
    void CrashIntoTheSaveMeOffer() {
        ASSERT_TRUE(game.WaitFor("get statusGame", "over", 60, 0.25f)) << "no crash: " << game("hero");
        ASSERT_TRUE(game.WaitFor("find " + kSaveMe, "active", 4)) << "no save-me offer after the crash";
    }

    // From an after-run page back to the menu, by its back button or the score page's tap.
    void BackToTheMenu() {
        if (game("find ContainHighScore") == "active") {
            ASSERT_EQ(game("click TapToContinue"), "ok");
        }
        ASSERT_TRUE(game.WaitFor("find ContainAchievement", "active", 2));
        ASSERT_EQ(game("click ButtonGoHomeClick"), "ok");
        ASSERT_TRUE(game.WaitFor("get statusGame", "menu", 2));
        ASSERT_EQ(game("find " + kMenu), "active");
    }
};

}  // namespace

TEST_F(RunLifecycle, TheGuideAsksForEachMoveInTurnThenTheHeadStartAndEnds) {
    StartRun(/*guide=*/true);
    ASSERT_EQ(game("find " + kGuide), "active");
    // A move the guide does not ask for yet does not advance it.
    game("swipe up");
    game("wait 1.5");
    EXPECT_EQ(game.Int("stepGuide"), 0);

    const char* moves[] = {"swipe left", "swipe right", "swipe up", "swipe down", "doubletap"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(moves[i]);
        EXPECT_EQ(game(moves[i]), "ok");
        EXPECT_TRUE(game.WaitFor("get stepGuide", std::to_string(i + 1), 1.5f));
    }
    EXPECT_EQ(game.Int("totalSkis"), 4) << "the double tap rode one of the five boards";
    EXPECT_EQ(game("get gameGuide"), "YES");

    EXPECT_EQ(game("click PanelShowBuyItems(Clone)"), "ok");
    EXPECT_EQ(game.Int("stepGuide"), 6);
    EXPECT_EQ(game("get gameGuide"), "NO");
    EXPECT_EQ(game.Int("totalHeadStart"), 2);
    EXPECT_TRUE(game.WaitFor("find " + kGuide, "inactive", 2));
    EXPECT_EQ(game("get statusGame"), "play");
    // Nothing stood in the way during the guide; the run goes on with barriers from here.
    CrashIntoTheSaveMeOffer();
}

TEST_F(RunLifecycle, RevivalsInOneRunCostOneTwoFourKeysAndThenTooFewOpenTheKeysDialog) {
    ASSERT_EQ(game("set totalKey 7"), "ok");
    StartRun();
    struct Revival {
        const char* cost;
        int keysAfter;
    };
    for (const Revival& r : {Revival{"1", 6}, Revival{"2", 4}, Revival{"4", 0}}) {
        SCOPED_TRACE(std::string("cost ") + r.cost);
        CrashIntoTheSaveMeOffer();
        EXPECT_EQ(game("text " + kKeyCost), r.cost);
        EXPECT_EQ(game("text " + kKeysOwned), game("get totalKey"));
        ASSERT_EQ(game("click ButtonSaveMeClick"), "ok");
        EXPECT_EQ(game.Int("totalKey"), r.keysAfter);
        EXPECT_EQ(game("get statusGame"), "play");
        EXPECT_THAT(game("hero"), ::testing::EndsWith("lane=0 status=run"))
            << "back running in the middle lane";
    }

    // The fourth revival would cost 8 keys: none are spent and the not-enough-keys dialog opens.
    CrashIntoTheSaveMeOffer();
    EXPECT_EQ(game("text " + kKeyCost), "8");
    ASSERT_EQ(game("click ButtonSaveMeClick"), "ok");
    EXPECT_EQ(game.Int("totalKey"), 0);
    EXPECT_EQ(game("get statusGame"), "over");
    EXPECT_EQ(game("find " + kNotEnoughKeys), "active");
    EXPECT_EQ(game("text " + kNotEnoughKeys + "/Panel/TextTotalKeySave/Value"), "0");
    EXPECT_TRUE(game.WaitFor("find " + kSaveMe, "inactive", 1)) << "the offer closes behind it";

    // Its apply button tries once more, fails and ends the run (the first game over: the bonus).
    ASSERT_EQ(game("click ButtonApply"), "ok");
    EXPECT_EQ(game.Int("totalKey"), 0);
    EXPECT_EQ(game("find " + kNotEnoughKeys), "inactive");
    EXPECT_EQ(game("find " + kBonusFirst), "active");
}

// Fails: the dialog keeps the cost it was built with ("NEED KEYS: 1"), because the main page
// does not list UpdateNeedKeys among the methods the dialog may call by name.
TEST_F(RunLifecycle, TheKeysDialogShowsTheCostThatWasShort) {
    ASSERT_EQ(game("set totalKey 1"), "ok");
    StartRun();
    CrashIntoTheSaveMeOffer();
    ASSERT_EQ(game("click ButtonSaveMeClick"), "ok");
    CrashIntoTheSaveMeOffer();
    ASSERT_EQ(game("click ButtonSaveMeClick"), "ok");
    ASSERT_EQ(game("find " + kNotEnoughKeys), "active");
    EXPECT_EQ(game("text " + kNotEnoughKeys + "/Panel/TextNeedKeys"), "NEED KEYS: 2");
}

TEST_F(RunLifecycle, TheFirstGameOverGivesTheBonusOnceAndANewRunCostsOneKeyAgain) {
    ASSERT_EQ(game("set totalKey 1"), "ok");
    const int coins = game.Int("totalCoin");
    StartRun();
    CrashIntoTheSaveMeOffer();
    ASSERT_EQ(game("click ButtonSaveMeClick"), "ok");
    CrashIntoTheSaveMeOffer();
    EXPECT_EQ(game("text " + kKeyCost), "2");

    // The ring runs out after 3 seconds without a tap; then the bonus dialog stands in for the
    // after-run page.
    game("wait 2.5");
    EXPECT_EQ(game("find " + kSaveMe), "active");
    EXPECT_EQ(game("find " + kBonusFirst), "inactive");
    ASSERT_TRUE(game.WaitFor("find " + kBonusFirst, "active", 1));
    EXPECT_EQ(game("find " + kSaveMe), "inactive");
    EXPECT_EQ(game.Int("bonusFirst"), 1);
    EXPECT_EQ(game.Int("totalCoin"), coins + 5000);
    EXPECT_EQ(game("get listSkisUnlock"), "001;002");
    EXPECT_EQ(game("find ContainHighScore"), "inactive") << "no page before the bonus is closed";

    // Closing it ends the run: the run's coins are banked and the new best score is shown.
    const int runCoins = game.Int("coinPlayer");
    const std::string score = game("get scorePlayer");
    ASSERT_EQ(game("click ButtonCloseBox"), "ok");
    EXPECT_EQ(game.Int("totalCoin"), coins + 5000 + runCoins);
    EXPECT_EQ(game("get totalScore"), score);
    EXPECT_EQ(game("find ContainHighScore"), "active");
    EXPECT_EQ(game("find " + kBonusFirst), "inactive");
    BackToTheMenu();

    // The second game over goes straight on: no bonus, and the first revival costs 1 again.
    StartRun();
    CrashIntoTheSaveMeOffer();
    EXPECT_EQ(game("text " + kKeyCost), "1");
    const int secondRunCoins = game.Int("coinPlayer");
    ASSERT_EQ(game("click PanelOutsideClick"), "ok");
    EXPECT_EQ(game("find " + kBonusFirst), "inactive");
    EXPECT_EQ(game.Int("bonusFirst"), 1);
    EXPECT_EQ(game.Int("totalCoin"), coins + 5000 + runCoins + secondRunCoins);
    EXPECT_EQ(game("get listSkisUnlock"), "001;002");
}

// Which page follows the run, with the best score set just below, equal to or just above the
// run's score while the save-me offer runs out.
TEST(RunLifecycleBestScore, OnlyAStrictlyHigherScoreOpensTheScorePage) {
    struct Case {
        float bestMinusScore;
        const char* page;
        bool newBest;
    };
    for (const Case& c : {Case{-1, "ContainHighScore", true}, Case{0, "ContainAchievement", false},
                          Case{1, "ContainAchievement", false}}) {
        SCOPED_TRACE(c.bestMinusScore);
        TempDataDir data;
        LiveConsole game({"--data", data.str(), "--seed", "5"});
        ASSERT_TRUE(game.WaitFor("find " + kMenu, "active", 10));
        game("set gameGuide NO");
        game("set bonusFirst 1");
        game("click ClickPlayGame");
        ASSERT_TRUE(game.WaitFor("get statusGame", "over", 60, 0.25f));
        ASSERT_TRUE(game.WaitFor("find " + kSaveMe, "active", 4));

        // The exact text of the score, so that "equal" is equal to the last bit.
        const std::string score = game("get scorePlayer");
        char best[64];
        std::snprintf(best, sizeof best, "%.9g", double(std::stof(score) + c.bestMinusScore));
        ASSERT_EQ(game("set totalScore " + std::string(c.bestMinusScore == 0 ? score : best)), "ok");
        const std::string bestBefore = game("get totalScore");

        ASSERT_TRUE(game.WaitFor("find " + std::string(c.page), "active", 4));
        EXPECT_EQ(game("find ContainHighScore"), c.newBest ? "active" : "inactive");
        EXPECT_EQ(game("get totalScore"), c.newBest ? score : bestBefore);
    }
}

// The console answers every command with exactly one line; a label written on two lines
// (the guide's "Double tap to" / "use HOVERBOARD") must not break that.
TEST(RunLifecycleConsole, ATwoLineLabelIsAnsweredOnOneLine) {
    TempDataDir data;
    ConsoleRun run = RunConsole({"--data", data.str(), "--seed", "5"},
                                {"wait 6", "click ClickPlayGame", "wait 3", "swipe left", "wait 1",
                                 "swipe right", "wait 1", "swipe up", "wait 1.5", "swipe down", "wait 1.5",
                                 "text " + kGuide + "/TextGuide", "get stepGuide", "quit"});
    ASSERT_EQ(run.answers.size(), 14u);
    EXPECT_EQ(run.answers[12], "4");
}
