// Two headless games with different device ids post to one local score server: each sees the
// other's score on the leaderboard page and as a rival in its next run. A server that is down
// leaves the game playable with the notice on the page.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/ConsoleSession.h"
#include "app/LiveConsole.h"
#include "app/ScoreServerProcess.h"

namespace {
using namespace scoredtest;

using namespace std::chrono_literals;

// The menu, then the leaderboard page from it.
std::vector<std::string> OpenLeaderboard(const std::string& best, const std::string& name) {
    return {"wait 6", "set totalScore " + best, "set fbName " + name, "click ButtonRankingClick", "wait 2"};
}

const std::string kCountryRows = "ContainAchievement/BoardCountry/ListTopCountry(Clone)/Content/";

#ifdef KD_SCORED_BINARY
void PlayTo(LiveConsole& game, const std::string& best, const std::string& name) {
    ASSERT_TRUE(game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 10));
    for (const std::string& c : OpenLeaderboard(best, name)) {
        if (c.rfind("wait", 0) != 0) {
            ASSERT_EQ(game(c), "ok") << c;
        }
    }
}

TEST(LeaderboardsEndToEnd, TwoGamesSeeEachOtherOnTheBoardAndAsRivals) {
    ScoreServerProcess server;
    ASSERT_TRUE(Accepts(server.port)) << "kestrovan-scored did not start";
    TempDataDir annData, bobData;
    {
        LiveConsole ann(
            {"--data", annData.str(), "--device-id", "a1a1a1a1a1a1a1a1", "--score-server", server.Url()});
        PlayTo(ann, "900", "Ann");
        ASSERT_TRUE(WaitForReal(ann, "text " + kCountryRows + "Item/Name", "Ann"));
    }
    LiveConsole bob(
        {"--data", bobData.str(), "--device-id", "b2b2b2b2b2b2b2b2", "--score-server", server.Url()});
    PlayTo(bob, "400", "Bob");
    EXPECT_TRUE(WaitForReal(bob, "text " + kCountryRows + "Item/Name", "Ann"));
    EXPECT_TRUE(WaitForReal(bob, "text " + kCountryRows + "Item(Clone)/Name", "Bob"));
    ASSERT_EQ(bob("click ButtonGoHomeClick"), "ok");
    ASSERT_EQ(bob("call ResetGame"), "ok");  // the next run's reset loads its rivals
    EXPECT_TRUE(WaitForReal(bob, "get fbNameEnemy", "Ann;Bob"));
    EXPECT_EQ(bob("get fbHighScore"), "900;400");
}
#else
TEST(LeaderboardsEndToEnd, TwoGamesSeeEachOtherOnTheBoardAndAsRivals) {
    GTEST_SKIP() << "kestrovan-scored is not in this tree";
}
#endif

TEST(LeaderboardsEndToEnd, AServerThatIsDownLeavesTheGamePlayableWithTheNotice) {
    TempDataDir data;
    const std::string down = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/";
    std::vector<std::string> commands = OpenLeaderboard("400", "Bob");
    commands.push_back("wait 3");
    commands.push_back("find ContainAchievement/BoardCountry/PanelNoNetworkC");
    commands.push_back("click ButtonPlayClick");
    commands.push_back("wait 3");
    commands.push_back("get statusGame");
    commands.push_back("quit");
    const auto run = RunConsole({"--data", data.str(), "--score-server", down}, commands);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), commands.size());
    EXPECT_EQ(run.answers[6], "active");
    EXPECT_EQ(run.answers[9], "play");
}

}  // namespace
