// Two headless games race through one kestrovan-roomd on loopback: both count down together,
// the first to crash loses, the other wins and is paid, each gets back to its menu, and the race
// counters reach the score server, whose two-player list shows the winner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LiveConsole.h"
#include "RoomServerProcess.h"
#include "app/ScoreServerProcess.h"

namespace {

std::vector<std::string> GameArgs(const std::string& name, int seed, const RoomServerProcess& server,
                                  const scoredtest::ScoreServerProcess& scores) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("kd-race-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    return {"--data",         data.string(),
            "--seed",         std::to_string(seed),
            "--device-id",    "race" + name + "0000000",
            "--room-server",  server.address(),
            "--score-server", scores.Url()};
}

const char* kCount = "text ContainMainGame/Dialogs/FindOpponentsBox/Panel/NumLoading";

}  // namespace

TEST(RaceConsole, TwoGamesCountDownTogetherAndTheFirstToCrashLoses) {
    RoomServerProcess server;
    scoredtest::ScoreServerProcess scores;
    LiveConsole ann(GameArgs("ann", 3, server, scores));
    LiveConsole bob(GameArgs("bob", 8, server, scores));
    for (LiveConsole* g : {&ann, &bob}) {
        ASSERT_EQ((*g)("wait 5"), "ok");
        ASSERT_EQ((*g)("set totalWin 2"), "ok");  // the next win is the third: it pays
    }
    ASSERT_EQ(ann("set namePlayOnline Ann"), "ok");
    ASSERT_EQ(bob("set namePlayOnline Bob"), "ok");
    ASSERT_EQ(ann("click ButtonOnlineClick"), "ok");
    // Ann finds no open room and makes one; Bob's quick match finds it.
    for (int i = 0; i < 20; ++i)
        ann("wait 0.1");
    ASSERT_EQ(bob("click ButtonOnlineClick"), "ok");

    // Both see the countdown and both runs start.
    std::string annSaw, bobSaw;
    for (int i = 0; i < 200 && (ann("get startViewOnline") != "true" || bob("get startViewOnline") != "true");
         ++i) {
        for (auto [g, saw] : {std::pair{&ann, &annSaw}, std::pair{&bob, &bobSaw}}) {
            const std::string n = (*g)(kCount);
            if (n.size() == 1 && (saw->empty() || saw->back() != n[0])) *saw += n;
            (*g)("wait 0.05");
        }
    }
    EXPECT_EQ(ann("get listNamePlayer"), "Ann;Bob");
    EXPECT_EQ(bob("get listNamePlayer"), "Ann;Bob");
    ASSERT_EQ(ann("get startViewOnline"), "true");
    ASSERT_EQ(bob("get startViewOnline"), "true");
    EXPECT_EQ(annSaw.substr(0, 3), "321");
    EXPECT_EQ(bobSaw.substr(0, 3), "321");

    // Nobody steers: sooner or later one of them runs into a barrier. Unsteered on the same world
    // both would crash at the same moment of their runs, so Ann gets a second's lead.
    for (int i = 0; i < 20; ++i) {
        ann("wait 0.05");
        bob("frames 1");
    }
    const int annCoins = ann.Int("totalCoin"), bobCoins = bob.Int("totalCoin");
    bool decided = false;
    for (int i = 0; i < 1200 && !decided; ++i) {
        ann("wait 0.1");
        bob("wait 0.1");
        decided = ann.Int("winNow") + bob.Int("winNow") == 1 && ann.Int("loseNow") + bob.Int("loseNow") == 1;
    }
    ASSERT_TRUE(decided) << "ann " << ann("get winNow") << "/" << ann("get loseNow") << ", bob "
                         << bob("get winNow") << "/" << bob("get loseNow");
    const bool annWon = ann.Int("winNow") == 1;
    LiveConsole& winner = annWon ? ann : bob;
    LiveConsole& loser = annWon ? bob : ann;
    EXPECT_EQ(winner.Int("totalWin"), 3);
    EXPECT_EQ(loser.Int("totalWin"), 2);
    EXPECT_EQ(winner("store get SaveBonusWinFirst"), "0;1;3");

    // The banners end in the result screens; the winner was paid its third win's bonus.
    EXPECT_TRUE(winner.WaitFor("find ContainMainGame/Dialogs/ResultOnlineBox", "active", 5));
    EXPECT_TRUE(loser.WaitFor("find ContainMainGame/Dialogs/ResultOnlineBox", "active", 5));
    EXPECT_EQ(winner.Int("totalCoin"), (annWon ? annCoins : bobCoins) + 1000);
    EXPECT_EQ(loser.Int("totalCoin"), annWon ? bobCoins : annCoins);
    EXPECT_EQ(winner("get startViewOnline"), "false");
    for (LiveConsole* g : {&winner, &loser}) {
        EXPECT_EQ((*g)("click ButtonOkayClick"), "ok");
        EXPECT_TRUE(g->WaitFor("get statusGame", "menu", 5));
    }

    // The winner's next visit to the leaderboard posts the counters; the two-player board lists
    // the one win.
    ASSERT_EQ(winner("set fbName Champ"), "ok");
    ASSERT_EQ(winner("click ButtonRankingClick"), "ok");
    ASSERT_EQ(winner("click ButtonTopMultiplayerClick"), "ok");
    const std::string row =
        "text ContainAchievement/BoardMultiplayer/ListTopMultiplayer(Clone)/Content/Item/";
    EXPECT_TRUE(scoredtest::WaitForReal(winner, row + "Name", "Champ")) << winner(row + "Name");
    EXPECT_EQ(winner(row + "Score"), "1");
}
