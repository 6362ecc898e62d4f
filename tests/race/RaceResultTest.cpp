// How a race ends on each device, the win ladder, and the result screen's way back to the menu.
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "localization/AllLanguages.h"
#include "race/MessageResultOnline.h"
#include "race/RaceWinBonus.h"

// bonusWin counts the steps already paid: 1000 coins at 3 wins, 5000 at 10 and 10000 at 30. Steps
// reached but not yet paid are added up, so 30 wins pay 16000 from bonusWin 0 (1000 + 5000 +
// 10000) and 15000 from 1, and both end at bonusWin 3. The notice names the highest step reached.
TEST(WinBonus, PaysEachStepOnceAndAMissedStepWithTheNextOne) {
    struct Case {
        int totalWin, bonusWin;
        int coins, after, named;  // coins 0: nothing is paid
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0},       {3, 0, 1000, 1, 3}, {9, 1, 0, 0, 0},       {10, 0, 6000, 2, 10},
        {10, 1, 5000, 2, 10},  {29, 2, 0, 0, 0},   {30, 0, 16000, 3, 30}, {30, 1, 15000, 3, 30},
        {30, 2, 10000, 3, 30}, {100, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "totalWin " << c.totalWin << ", bonusWin " << c.bonusWin);
        const std::optional<WinBonus> bonus = WinBonusFor(c.totalWin, c.bonusWin);
        // When no step is due the result is an empty optional, not a bonus of zero coins.
        if (c.coins == 0) {
            EXPECT_FALSE(bonus);
            continue;
        }
        ASSERT_TRUE(bonus);
        EXPECT_EQ(bonus->coins, c.coins);
        EXPECT_EQ(bonus->bonusWinAfter, c.after);
        EXPECT_EQ(bonus->winsNamed, c.named);
    }
}

TEST_F(RaceTest, TheOtherPlayerLeavingMidRaceIsAWinThatOurOwnLeavingDoesNotUndo) {
    Racing(false);
    // One short of the first step, so this win reaches 3 and brings the 1000 coin bonus with it.
    Modules::totalWin = 2;
    service.Deliver(rooms::down::PlayerLeft{kOther, kMe});
    Frames(1);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::totalWin, 3);
    EXPECT_EQ(Modules::bonusWin, 1);
    EXPECT_EQ(Banner().stringTitle, "WIN 3 TIMES");
    EXPECT_EQ(Banner().bonusCoins, 1000);
    EXPECT_EQ(Saved("SaveBonusWinFirst"), "0;1;3");
    EXPECT_EQ(Banner().textMessage.get()->text, "YOU\nWIN");
    ASSERT_EQ(service.SentOf<rooms::up::LeaveRoom>().size(), 1u);
    // The win made this device leave the room by itself; the service's confirmation of that must
    // not be taken for a loss.
    service.Deliver(rooms::down::Left{});
    Frames(1);
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_TRUE(Banner().mesWin);

    // The banner's end: the bonus is paid with the notice, and the result dialog opens.
    const int coins = Modules::totalCoin;
    // The total was read after the win but before the banner ended, so the 1000 found below shows
    // that the bonus is paid at the end and not when the win is counted.
    Seconds(3);
    EXPECT_FALSE(Modules::panelViewEnemy.get()->activeSelf());
    EXPECT_EQ(Modules::totalCoin, coins + 1000);
    EXPECT_TRUE(Modules::resultOnlineBox.get()->activeSelf());
    EXPECT_TRUE(Modules::parentResultOnline.get()->activeSelf());
    EXPECT_FALSE(Modules::runInterface.containUIPlay.get()->activeSelf());
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_EQ(race.resultOnlineBox->GetComponent<MessageResultOnline>()->textButOkay.get()->text,
              AllLanguages::playBonusButton[0]);

    Modules::coinPlayer = 120;
    Modules::scorePlayer = 5000;
    // The button banks the run's own 120 coins on top of the bonus, adds its score, closes both
    // result objects and returns through ResetGame.
    race.resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
    EXPECT_EQ(Modules::totalCoin, coins + 1000 + 120);
    EXPECT_EQ(Modules::totalScore, 5000);
    EXPECT_EQ(page->calls.back(), "ResetGame");
    EXPECT_FALSE(Modules::resultOnlineBox.get()->activeSelf());
    EXPECT_FALSE(Modules::parentResultOnline.get()->activeSelf());
}

// The race ended during the start, before the run's panel came up: the other player left, or
// this one did.
class EndedBeforeThePanel : public RaceTest, public ::testing::WithParamInterface<bool> {};

// Racing() is not used because it switches the run's panel on, and here the panel has to be still
// off when the race ends. The result must open all the same, with exactly one of the two counters
// raised.
TEST_P(EndedBeforeThePanel, StillEndsInTheResult) {
    const bool win = GetParam();
    InFullRoom(true);
    // The master's run starts when its own SendStartGame comes back through the service, so the
    // call is made in the name of kMe.
    service.Call(kMe, NetworkMagnager::kViewId, "SendStartGame");
    Frames(1);
    ASSERT_FALSE(Modules::panelViewEnemy.get()->activeSelf());
    if (win) {
        service.Deliver(rooms::down::PlayerLeft{kOther, kMe});
        Frames(1);
    } else {
        Manager().CancelRoom();
    }
    service.Deliver(rooms::down::Left{});
    Seconds(3);
    EXPECT_EQ(Modules::winNow, win ? 1 : 0);
    EXPECT_EQ(Modules::loseNow, win ? 0 : 1);
    EXPECT_TRUE(Modules::resultOnlineBox.get()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(RaceTest, EndedBeforeThePanel, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TheOtherLeft" : "ThisOneLeft"; });

TEST_F(RaceTest, ACrashLeavesTheRoomAndLoses) {
    Racing(true);
    Manager().CancelRoom();  // what the hero's crash does during a race
    // CancelRoom only asks to leave; the checks for the loss and the banner follow once the
    // service has confirmed it.
    service.Deliver(rooms::down::Left{});
    Frames(1);
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_FALSE(Banner().mesWin);
    EXPECT_EQ(Banner().textMessage.get()->text, "YOU\nLOSE");
    EXPECT_EQ(page->calls.back(), "pause on");
    EXPECT_EQ(Manager().syncWrite.get(), nullptr);
    Seconds(3);
    EXPECT_TRUE(Modules::resultOnlineBox.get()->activeSelf());
}

TEST_F(RaceTest, AHundredWinsStillShowTheWinButCountNoFurther) {
    Racing(false);
    Modules::totalWin = 100;
    Modules::bonusWin = 3;
    // With the key gone, an empty value afterwards proves that StartView wrote nothing, where an
    // old value could hide a save.
    settings.DeleteKey("SaveBonusWinFirst");
    Banner().StartView(true);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::totalWin, 100);
    EXPECT_EQ(Saved("SaveBonusWinFirst"), "");  // not saved again
    EXPECT_EQ(Banner().bonusCoins, 0);
}

TEST_F(RaceTest, ALostLinkMidRaceIsAbandonedAndTheRunGoesOnAlone) {
    Racing(true);
    // The state of the run decides what follows the banner: play keeps the run going without a
    // result, while over, in the next test, opens the result.
    Modules::statusGame = StatusGame::play;
    service.LoseConnection();
    Frames(1);
    EXPECT_EQ(Modules::failNow, 1);
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_EQ(Banner().textMessage.get()->text, "CONNECTION\nLOST");
    Seconds(3);
    EXPECT_FALSE(Modules::panelViewEnemy.get()->activeSelf());
    EXPECT_FALSE(Modules::resultOnlineBox.get()->activeSelf());  // no result over a run still going
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(Modules::runInterface.containUIPlay.get()->activeSelf());
}

TEST_F(RaceTest, ALinkLostAfterTheCrashStillEndsInTheResult) {
    Racing(true);
    Modules::statusGame = StatusGame::over;
    Manager().CancelRoom();
    // The link drops before the service confirms the leave, so two ends of the same race meet
    // here. It still counts as one loss, and as one failure.
    service.LoseConnection();
    Frames(1);
    EXPECT_EQ(Modules::failNow, 1);
    EXPECT_EQ(Modules::loseNow, 1);
    Seconds(3);
    EXPECT_TRUE(Modules::resultOnlineBox.get()->activeSelf());
}

TEST_F(RaceTest, AHeroOffTheWorldLosesAndLeavesWithoutABanner) {
    Racing(false);
    // The loss is counted and the live view stopped at once, before the service confirms the
    // leave, so the Left delivered below finds the race already settled and starts no banner.
    Manager().LeaveRaceLost();
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_EQ(service.SentOf<rooms::up::LeaveRoom>().size(), 1u);
    service.Deliver(rooms::down::Left{});
    Seconds(3);
    EXPECT_EQ(Modules::loseNow, 1);  // the tear-down adds no second loss
    EXPECT_FALSE(Banner().statusRun);
    EXPECT_FALSE(Modules::resultOnlineBox.get()->activeSelf());
}
