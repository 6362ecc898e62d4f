// The progression loop end to end through the real pages of the game: what the shop, the
// upgrades, the mystery boxes, the character page and the settings dialog change, and that each
// change is still there when the game starts again on the same data.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleSession.h"
#include "LiveConsole.h"

namespace {

// Must stay above the row prefix, which is built from it: globals of one file are initialised from
// top to bottom.
const std::string kShop = "ContainShopItem";
const std::string kBuyRows = kShop + "/PanelBuyItem/";

// GoogleTest builds a new fixture for each test, so tests share no data folder, while every game
// started within one test uses the same one. That is what makes a second LiveConsole a restart.
class Progression : public ::testing::Test {
protected:
    std::vector<std::string> Args() const { return {"--data", data.str(), "--seed", "4"}; }

    // A fresh game on the menu with `coins`.
    void StartWith(LiveConsole& game, int coins) {
        ASSERT_EQ(game("wait 5"), "ok");
        // Setting the field changes only the running game; the save call that follows puts it in
        // the store.
        ASSERT_EQ(game("set totalCoin " + std::to_string(coins)), "ok");
        ASSERT_EQ(game("call SaveCoin"), "ok");
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the button name is
    // printed to tell which click went wrong.
    static void Click(LiveConsole& game, const std::string& button) {
        ASSERT_EQ(game("click " + button), "ok") << button;
    }

    // Outlives the consoles, which are locals of the test bodies and wait in their destructors for
    // the game process to end.
    TempDataDir data;
};

TEST_F(Progression, ShopPurchasesMoveCoinsAndStockAsTheRowsSayAndSurviveARestart) {
    {
        // The block matters: its end quits this game and waits for the process, so the restart
        // below finds the folder released.
        LiveConsole game(Args());
        StartWith(game, 20000);
        // Both stocks start one below their limit, 9 of 10 here and 6 of 7 next, so the first
        // purchase succeeds and the second is refused.
        game("set totalHeadStart 9");
        game("call SaveHeadStart");
        game("set totalScoreBooster 6");
        game("call SaveScoreBooster");
        Click(game, "ButtonShopClick");
        ASSERT_EQ(game("find " + kShop), "active");
        EXPECT_EQ(game("text " + kBuyRows + "RowHoverboard/Stock"), "Total: 5");

        Click(game, "BuyHoverboard");
        EXPECT_EQ(game.Int("totalSkis"), 6);
        // One board costs 2000: 20000 - 2000 = 18000.
        EXPECT_EQ(game.Int("totalCoin"), 18000);
        EXPECT_EQ(game("text " + kBuyRows + "RowHoverboard/Stock"), "Total: 6");

        Click(game, "BuyHeadStart");  // the 10th
        Click(game, "BuyHeadStart");  // the 11th is refused
        EXPECT_EQ(game.Int("totalHeadStart"), 10);
        // A refused purchase still answers "ok" to the click, so only the count and the coins
        // reveal it: 18000 - 2000 = 16000, one price for two clicks.
        EXPECT_EQ(game.Int("totalCoin"), 16000);
        EXPECT_EQ(game("text " + kBuyRows + "RowHeadStart/Stock"), "Maximum number");

        Click(game, "BuyScoreBooster");  // the 7th
        Click(game, "BuyScoreBooster");  // the 8th is refused
        EXPECT_EQ(game.Int("totalScoreBooster"), 7);
        EXPECT_EQ(game.Int("totalCoin"), 13000);

        // A box is opened at once on its own page and leads back here.
        Click(game, "BuyChestBox");
        // Compared before the box is tapped open: 13000 - 1500 = 11500. The coins are set anew
        // before they are compared again.
        EXPECT_EQ(game.Int("totalCoin"), 11500);
        ASSERT_EQ(game("find ContainOpenBox"), "active");
        EXPECT_EQ(game("find " + kShop), "inactive");
        Click(game, "TapScene");
        game("wait 1.2");
        EXPECT_EQ(game("find ContainOpenBox/TextTitleItem"), "active");
        Click(game, "TapScene");
        ASSERT_EQ(game("find " + kShop), "active");
        EXPECT_EQ(game.Int("totalMysteryBox"), 0);
        EXPECT_EQ(game("text " + kBuyRows + "RowChestBox/Stock"), "Use right after purchase");

        // Short of coins nothing changes.
        game("set totalCoin 1999");
        Click(game, "BuyHoverboard");
        EXPECT_EQ(game.Int("totalSkis"), 6);
        EXPECT_EQ(game.Int("totalCoin"), 1999);
        EXPECT_EQ(game("text " + kBuyRows + "RowHoverboard/Stock"), "Not enough coin");
        game("wait 1.2");
        EXPECT_EQ(game("text " + kBuyRows + "RowHoverboard/Stock"), "Total: 6");

        // The upgrade costs 500, which leaves the 4500 expected again after the restart.
        game("set totalCoin 5000");
        Click(game, "ButtonUpgradesClick");
        Click(game, "UpgradeJetpack");
        EXPECT_EQ(game.Int("levelUpgradeRocket"), 1);
        EXPECT_EQ(game.Int("totalCoin"), 4500);
        // Compares the live field with the stored entry while the game still runs, so a save made
        // only on quitting would not pass.
        EXPECT_EQ(game("get totalCoin"), game("store get SaveCoin")) << "saved as it was bought";
    }
    LiveConsole again(Args());
    ASSERT_EQ(again("wait 5"), "ok");
    EXPECT_EQ(again.Int("totalSkis"), 6);
    EXPECT_EQ(again.Int("totalHeadStart"), 10);
    EXPECT_EQ(again.Int("totalScoreBooster"), 7);
    EXPECT_EQ(again.Int("levelUpgradeRocket"), 1);
    EXPECT_EQ(again.Int("totalCoin"), 4500);
    EXPECT_EQ(again("get timeUseRocket"), "5;10") << "the base stays; the level adds to it";
}

TEST_F(Progression, BoxesOfARunOpenOneAfterAnotherThenTheLeaderboard) {
    LiveConsole game(Args());
    StartWith(game, 0);
    // Set without a save, since this test never restarts the game.
    game("set totalMysteryBox 3");
    game("set statusGame over");
    ASSERT_EQ(game("call HandleGameOver"), "ok");
    ASSERT_EQ(game("find ContainOpenBox"), "active");
    // The label counts the box about to be opened, and the total drops once it is open: with 3
    // boxes the text reads 3 and the total is then 2. The last tap of a round brings the next box,
    // or after box 1 leaves the page.
    for (int box = 3; box >= 1; --box) {
        SCOPED_TRACE(box);
        EXPECT_EQ(game("text ContainOpenBox/TextBox"), std::to_string(box));
        Click(game, "TapScene");
        Click(game, "TapScene");  // taps while it opens are ignored
        game("wait 1.2");
        EXPECT_EQ(game.Int("totalMysteryBox"), box - 1);
        EXPECT_EQ(game("text ContainOpenBox/TextStatus"), "Tap to continue");
        Click(game, "TapScene");
    }
    EXPECT_EQ(game("find ContainOpenBox"), "inactive");
    EXPECT_EQ(game("find ContainAchievement"), "active");
}

TEST_F(Progression, ABoughtCharacterAndBoardAreTheOnesTheNextRunUses) {
    {
        LiveConsole game(Args());
        StartWith(game, 0);
        Click(game, "ButtonHeroClick");
        ASSERT_EQ(game("find ContainHeroConstruct"), "active");
        game("wait 0.3");  // the lists fill one entry a step
        // This one label shows the state, the price and the refusal in turn, so the checks below
        // depend on the order of the clicks.
        const std::string button = "ContainHeroConstruct/PanelBuyHero/Card/ButtonCoinHeroClick/Text";
        EXPECT_EQ(game("text " + button), "SELECTED");
        Click(game, "ItemHero003");
        EXPECT_EQ(game("text " + button), "9000");
        // One coin below the price of 9000.
        game("set totalCoin 8999");
        Click(game, "ButtonCoinHeroClick");
        EXPECT_EQ(game("text " + button), "NOT ENOUGH");
        Click(game, "ButtonCoinHeroClick");  // ignored while the message shows
        EXPECT_EQ(game("get codeHeroUse"), "001");
        EXPECT_EQ(game.Int("totalCoin"), 8999);
        game("wait 1.2");
        EXPECT_EQ(game("text " + button), "9000");

        // Enough for both purchases: 35000 - 9000 = 26000 for the character, then 26000 - 8000 =
        // 18000 for the board.
        game("set totalCoin 35000");
        Click(game, "ButtonCoinHeroClick");
        EXPECT_EQ(game("get codeHeroUse"), "003");
        EXPECT_EQ(game("get listHeroUnlock"), "001;003");
        EXPECT_EQ(game.Int("totalCoin"), 26000);
        EXPECT_EQ(game("get statusGame"), "over") << "the way out rebuilds the menu";

        Click(game, "ButtonBuySkisClick");
        game("wait 0.3");
        Click(game, "ItemSkis004");
        Click(game, "ButtonCoinSkisClick");
        EXPECT_EQ(game("get codeSkisUse"), "004");
        EXPECT_EQ(game.Int("totalCoin"), 18000);

        Click(game, "ButtonPlayClick");
        // Polls in steps of 0.1 and returns as soon as the run is under way, with 6 seconds of
        // game time as the limit.
        ASSERT_TRUE(game.WaitFor("get statusGame", "play", 6));
        EXPECT_EQ(game("get mainCharacter"), "Hero003(Clone)");
    }
    LiveConsole again(Args());
    ASSERT_EQ(again("wait 5"), "ok");
    EXPECT_EQ(again("get codeHeroUse"), "003");
    EXPECT_EQ(again("get codeSkisUse"), "004");
    EXPECT_EQ(again("get listSkisUnlock"), "001;004");
    // Read on the menu before any run, so the stored choice must already have been applied to the
    // character at start.
    EXPECT_EQ(again("get mainCharacter"), "Hero003(Clone)");
}

TEST_F(Progression, EachSettingIsStoredAsItChangesAndSurvivesARestart) {
    {
        LiveConsole game(Args());
        ASSERT_EQ(game("wait 5"), "ok");
        Click(game, "ButtonSettingClick");
        game("wait 0.5");
        ASSERT_EQ(game("find ContainMainGame/Dialogs/MesSetting"), "active");
        const std::string panel = "ContainMainGame/Dialogs/MesSetting/Panel/";
        // The results of these first clicks on volume and enemies are read only after the restart,
        // from what was stored.
        Click(game, "ButtonVolumeBGClick");
        Click(game, "ButtonVolumeATClick");
        Click(game, "ButtonCountryEnemy");
        Click(game, "ButtonCurvedWorld");
        EXPECT_EQ(game("text " + panel + "ButtonCurvedWorld/Text"), "OFF");
        EXPECT_EQ(game("text " + panel + "ButtonLargeText/Text"), "OFF");
        Click(game, "ButtonLargeText");
        EXPECT_EQ(game("text " + panel + "ButtonLargeText/Text"), "ON");
        // Three presses on the level of effects come back round: high, low, medium, high.
        const char* levels[] = {"2", "1", "0"};
        for (const char* level : levels) {
            Click(game, "ButtonReducedEffects");
            EXPECT_EQ(game("get reducedEffect"), level);
        }
        // A fourth press moves off the starting level 0 to 2, shown as LOW; stopping after three
        // would leave the restart unable to tell a stored value from the default.
        Click(game, "ButtonReducedEffects");
        EXPECT_EQ(game("text " + panel + "ButtonReducedEffects/Text"), "LOW");
        Click(game, "ButtonCloseMessage");
        game("wait 0.5");
        EXPECT_EQ(game("find ContainMainGame/Dialogs/MesSetting"), "inactive");
    }
    LiveConsole again(Args());
    ASSERT_EQ(again("wait 5"), "ok");
    EXPECT_EQ(again("get volumeBackground"), "0");
    EXPECT_EQ(again("get volumeAction"), "0");
    EXPECT_EQ(again("get countryEnemy"), "0");
    EXPECT_EQ(again("get curvedWorld"), "0");
    EXPECT_EQ(again("get largeText"), "1");
    EXPECT_EQ(again("get reducedEffect"), "2");
    // Looks at the scene object as well as the field, so a setting that was loaded but not applied
    // would fail.
    EXPECT_EQ(again("find ContainMainGame/CamContent/MainCamera/CurvedWorld"), "inactive");
}

TEST_F(Progression, TheSettingsDialogWorksOverThePausedRun) {
    LiveConsole game(Args());
    ASSERT_EQ(game("wait 5"), "ok");
    game("set gameGuide NO");
    Click(game, "ClickPlayGame");
    ASSERT_TRUE(game.WaitFor("get statusGame", "play", 6));
    Click(game, "ButtonPauseGameClick");
    game("wait 1");
    Click(game, "ButtonSettingClick");  // the pause dialog's
    game("wait 1");
    ASSERT_EQ(game("find ContainMainGame/Dialogs/MesSetting"), "active");
    Click(game, "ButtonVolumeATClick");
    // Read from the store rather than the field, because the change must be saved while the run is
    // still paused.
    EXPECT_EQ(game("store get SaveSetVolumeAT"), "0");
    Click(game, "ButtonCloseMessage");
    game("wait 1");
    EXPECT_EQ(game("find ContainMainGame/Dialogs/MesSetting"), "inactive")
        << "closed while the run stands still";
    // The status stays "play" throughout the pause, so it cannot be used to tell a paused run from
    // a moving one.
    EXPECT_EQ(game("get statusGame"), "play");
}

}  // namespace
