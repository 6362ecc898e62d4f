// The social network end to end: the game headless against a Graph-style server on loopback.
#include <fstream>

#include <gtest/gtest.h>

#include "app/ConsoleSession.h"
#include "platform/sdk/social/FakeGraphServer.h"

namespace {

// Everything one test needs for several runs of the game. The server and the data directory
// outlive each RunConsole call, so a second run meets the same accounts and the same saved
// progress. The member order matters: tokenFile is built from data, so data must be declared above
// it. The constructor's temporary stream closes at the end of its statement, so the token is on
// disk before a run can read it.
struct Social {
    FakeGraphServer server;
    TempDataDir data;
    std::string tokenFile = data.str() + "/token";
    Social() { std::ofstream(tokenFile) << server.token << "\n"; }
    // The date is fixed unless a test passes its own, so two runs with the default fall on the
    // same day, and a test asks for the next day by passing a later date with the same data.
    std::vector<std::string> Args(const std::string& now = "2024-03-04T10:00:00") const {
        return {"--data",      data.str(),           "--now",  now, "--graph-server",
                server.base(), "--graph-token-file", tokenFile};
    }
};

// Each game first waits at the wall clock's pace, so its token login reaches the fake server before
// the test presses anything.
TEST(SocialConsole, LoginPaysTheBonusOnceAcrossLoginsAndRestarts) {
    Social s;
    ConsoleRun first = RunConsole(
        s.Args(), {"realwait 6", "get totalCoin", "call FBlogin", "realwait 2", "get totalCoin",
                   "get bonusFacebook", "get fbName", "call FBlogin", "realwait 2", "get totalCoin", "quit"});
    // Each command gets one answer, quit included, so answers[i] belongs to command i. The size is
    // asserted first because a short run would make the indexing below read past the end.
    ASSERT_EQ(first.answers.size(), 11u);
    // The bonus is measured from the total before the login, so the test does not depend on what a
    // fresh record starts with.
    const int start = std::stoi(first.answers[1]);
    EXPECT_EQ(std::stoi(first.answers[4]), start + 10000);
    EXPECT_EQ(first.answers[5], "Yes");
    EXPECT_EQ(first.answers[6], "Ann");
    // The second login in the same run must add nothing: a repeated bonus would give start + 20000
    // here.
    EXPECT_EQ(std::stoi(first.answers[9]), start + 10000);
    // A new run on the same data directory, so the paid bonus has to be remembered in the saved
    // record and not just in memory.
    ConsoleRun again =
        RunConsole(s.Args(), {"realwait 6", "call FBlogin", "realwait 2", "get totalCoin", "quit"});
    ASSERT_EQ(again.answers.size(), 5u);
    EXPECT_EQ(std::stoi(again.answers[3]), start + 10000);
}

// Without a token the login is a device login, confirmed on another device: while it waits the
// leaderboard's friends board says where to enter which code, and once the player has confirmed
// it the code goes and the friends come.
TEST(SocialConsole, TheDeviceLoginShowsItsCodeOnTheFriendsBoardUntilThePlayerConfirms) {
    // The Social struct is not used here because its Args always pass a token file, and this login
    // must start without one.
    FakeGraphServer server;
    {
        // The inner block gives the mutex back before RunConsole starts the game.
        std::lock_guard lock(server.mu);
        server.pollsBeforeApproval = 3;  // about three seconds of waiting at the server's 1 s
        server.friends = {{"1", "Zed", 700}};
    }
    TempDataDir data;
    // The same object is looked up at three moments, before the login, while it waits and after
    // it, so a path that matched nothing would fail the "active" check in the middle.
    const std::string code = "ContainAchievement/BoardFriend/PanelFBLogin/TextLoginCode";
    ConsoleRun run =
        RunConsole({"--data", data.str(), "--now", "2024-03-04T10:00:00", "--graph-server", server.base()},
                   {"realwait 6",
                    "click ButtonRankingClick",
                    "click ButtonTopFacebookClick",
                    "realwait 1",
                    "find " + code,
                    "click ButtonLoginFacebook",
                    "realwait 1",
                    "find " + code,
                    "text " + code,
                    "set indexLanguage 7",
                    "frames 1",
                    "text " + code,
                    "set indexLanguage 0",
                    "realwait 8",
                    "find " + code,
                    "find ContainAchievement/BoardFriend/PanelFBLogin",
                    "get bonusFacebook",
                    "text ContainAchievement/TopBar/TextCoin",
                    "get totalCoin",
                    "quit"});
    ASSERT_EQ(run.answers.size(), 20u);
    EXPECT_EQ(run.answers[4], "inactive") << "no login is waiting yet";
    EXPECT_EQ(run.answers[7], "active");
    EXPECT_EQ(run.answers[8], "Open http://127.0.0.1/device and enter KD-42");
    // Language 7 is set while the login is still waiting, and one frame is run before the text is
    // read again, so the line on show has to be rewritten and not just chosen when the panel
    // opens.
    EXPECT_EQ(run.answers[11], "http://127.0.0.1/device を開いて KD-42 を入力してください")
        << "the line speaks the player's language, the address and code as the server gave them";
    EXPECT_EQ(run.answers[14], "inactive") << "the login has ended";
    EXPECT_EQ(run.answers[15], "inactive") << "the friends list took the log-in notice's place";
    EXPECT_EQ(run.answers[16], "Yes");
    EXPECT_EQ(run.answers[17], run.answers[18]) << "the page's coin total took the login bonus";
}

TEST(SocialConsole, FriendsAtOrAboveTheBestScoreBecomeTheRivals) {
    Social s;
    {
        std::lock_guard lock(s.server.mu);
        // One friend above the player's best of 500, one equal to it and one below. The equal
        // score counts, so Zed and Bo stay and Cy with 200 drops out. The long name also shows
        // that just its first word, "Zed", is kept.
        s.server.friends = {{"1", "Zed Long Name", 700}, {"2", "Bo", 500}, {"3", "Cy", 200}};
        s.server.stored[s.server.userId] = 5000;
    }
    ConsoleRun run = RunConsole(
        s.Args(), {"realwait 6", "set countryEnemy 0", "set totalScore 500", "call FBRefreshFriends",
                   "realwait 2", "get fbNameEnemy", "get fbHighScore", "quit"});
    ASSERT_EQ(run.answers.size(), 8u);
    // Names and scores are two lists joined by semicolons in the same order, so entry n of one
    // belongs to entry n of the other.
    EXPECT_EQ(run.answers[5], "Zed;Bo");
    EXPECT_EQ(run.answers[6], "700;500");
    std::lock_guard lock(s.server.mu);
    // The stored 5000 beats the best score of 500, so it is posted back.
    ASSERT_EQ(s.server.lastScorePosted.size(), 1u);
    EXPECT_EQ(s.server.lastScorePosted[0], "5000");
}

TEST(SocialConsole, InvitationsPayWithinTheDaysBudgetAndTheBudgetReturnsTheNextDay) {
    Social s;
    {
        std::lock_guard lock(s.server.mu);
        // Three recipients per invitation give the sums below: the first sending pays 900 and
        // takes the budget from 5000 to 4100.
        s.server.inviteRecipients = 3;
    }
    ConsoleRun run =
        RunConsole(s.Args(), {"realwait 6", "get totalCoin", "click ButtonInviteFacebook", "realwait 2",
                              "click ButtonInviteClick", "realwait 2", "get totalCoin", "get coinMaxInvite",
                              "set coinMaxInvite 100", "click ButtonInviteFacebook", "realwait 2",
                              "click ButtonInviteClick", "realwait 2", "get coinMaxInvite",
                              "click ButtonInviteFacebook", "realwait 2", "get coinMaxInvite", "quit"});
    ASSERT_EQ(run.answers.size(), 18u);
    const int start = std::stoi(run.answers[1]);
    EXPECT_EQ(std::stoi(run.answers[6]), start + 900);
    EXPECT_EQ(run.answers[7], "4100");
    // With the budget set to 100, a sending to three people asks for more than is left, and the
    // budget ends at 0 instead of going negative. The next attempt leaves it at 0.
    EXPECT_EQ(run.answers[13], "0");
    EXPECT_EQ(run.answers[16], "0");
    // The same data directory one day later: the budget was used up in the last run, so 5000 can
    // only come from the change of day.
    ConsoleRun nextDay =
        RunConsole(s.Args("2024-03-05T10:00:00"), {"realwait 6", "get coinMaxInvite", "quit"});
    ASSERT_EQ(nextDay.answers.size(), 3u);
    EXPECT_EQ(nextDay.answers[1], "5000");
}

TEST(SocialConsole, OnlyACompletedShareUnlocksItsCharacter) {
    Social s;
    {
        std::lock_guard lock(s.server.mu);
        s.server.shareCancelled = true;
    }
    ConsoleRun cancelled =
        RunConsole(s.Args(), {"realwait 6", "click ButtonShareFacebook", "realwait 2",
                              "click ButtonShareClick", "realwait 2", "call CheckReceivedFB", "quit"});
    ASSERT_EQ(cancelled.answers.size(), 7u);
    // The click itself must succeed. Otherwise the "false" below could come from a button that was
    // never pressed instead of from the cancelled share.
    EXPECT_EQ(cancelled.answers[3], "ok");
    EXPECT_EQ(cancelled.answers[5], "false");
    {
        std::lock_guard lock(s.server.mu);
        s.server.shareCancelled = false;
        // The server keeps the content of a cancelled share too, so the title and picture can be
        // checked before the second run replaces them.
        EXPECT_NE(s.server.lastShare.find("Kestrovan Dash|"), std::string::npos);
        EXPECT_NE(s.server.lastShare.find("Others/Icons/IconKestrovan.png"), std::string::npos);
    }
    ConsoleRun shared = RunConsole(
        s.Args(), {"realwait 6", "click ButtonShareFacebook", "realwait 2", "click ButtonShareClick",
                   "realwait 2", "call CheckReceivedFB", "get listHeroUnlock", "quit"});
    ASSERT_EQ(shared.answers.size(), 8u);
    EXPECT_EQ(shared.answers[5], "true");
    // The list is searched for "002" instead of compared whole, since it may hold other characters
    // as well.
    EXPECT_NE(shared.answers[6].find("002"), std::string::npos);
}

TEST(SocialConsole, WithoutTheSocialNetworkTheDialogSaysSoAndNothingChanges) {
    TempDataDir data;
    ConsoleRun run =
        RunConsole({"--data", data.str()},
                   {"realwait 6", "get totalCoin", "call FBlogin", "realwait 2", "click ButtonShareFacebook",
                    "realwait 2", "click ButtonShareClick", "get totalCoin", "get bonusFacebook", "quit"});
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_EQ(run.answers[7], run.answers[1]);
    EXPECT_EQ(run.answers[8], "No");
    // rfind with position 0 matches only at the start of the answer, so this passes when the
    // answer begins with "error", which is what a click on a hidden button returns.
    EXPECT_NE(run.answers[6].rfind("error", 0), std::string::npos) << "the share button stays hidden";
}

}  // namespace
