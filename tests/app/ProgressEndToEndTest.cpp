// The progress kept on a real kestrovan-scored on loopback, played by real headless games in
// data folders of their own: moved to a fresh folder with its recovery code, and two copies
// changed apart merged when they meet again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ConsoleSession.h"
#include "app/LiveConsole.h"
#include "app/ScoreServerProcess.h"

namespace {
using namespace scoredtest;
using namespace std::chrono_literals;

#ifdef KD_SCORED_BINARY

// Until the keeper's state begins with `prefix`, in real time (the answers travel in it).
bool WaitForState(LiveConsole& game, const std::string& prefix) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        if (game("progress state").rfind(prefix, 0) == 0) return true;
        game("frames 2");
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

std::unique_ptr<LiveConsole> Start(const TempDataDir& data, const std::string& device,
                                   const std::string& url) {
    auto game = std::make_unique<LiveConsole>(
        std::vector<std::string>{"--data", data.str(), "--device-id", device, "--score-server", url});
    EXPECT_TRUE(game->WaitFor("find ContainMainGame/ContainUIMenu", "active", 10));
    return game;
}

// Sets a Modules field and saves it as the game does.
void Change(LiveConsole& game, const std::string& field, const std::string& value, const std::string& save) {
    ASSERT_EQ(game("set " + field + " " + value), "ok") << field;
    ASSERT_EQ(game("call " + save), "ok") << save;
}

TEST(ProgressEndToEnd, ARecordMovesToAFreshDataFolderWithItsRecoveryCode) {
    ScoreServerProcess server;
    ASSERT_TRUE(Accepts(server.port)) << "kestrovan-scored did not start";
    TempDataDir annData, newPhone;
    std::string code;
    {
        auto ann = Start(annData, "a1a1a1a1a1a1a1a1", server.Url());
        Change(*ann, "totalCoin", "1234", "SaveCoin");
        Change(*ann, "totalKey", "7", "SaveKey");
        Change(*ann, "levelUpgradeMagnet", "3", "SaveLevelMagnet");
        Change(*ann, "listHeroUnlock", "001;004", "SaveListHeroUnlock");
        Change(*ann, "volumeBackground", "0", "SaveSettingValue");
        ASSERT_EQ((*ann)("progress sync"), "ok");
        ASSERT_TRUE(WaitForState(*ann, "synced ")) << (*ann)("progress state");
        code = (*ann)("progress code");
        ASSERT_EQ(code.size(), 24u) << code;
    }
    {
        auto phone = Start(newPhone, "c3c3c3c3c3c3c3c3", server.Url());
        EXPECT_EQ((*phone)("get totalCoin"), "0");
        EXPECT_NE((*phone)("progress code"), code);
        EXPECT_EQ((*phone)("progress recover ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ"), "ok");
        EXPECT_TRUE(WaitForState(*phone, "unknown code"));
        EXPECT_EQ((*phone)("get totalCoin"), "0");
        EXPECT_EQ((*phone)("progress recover 1234"),
                  "error: not a recovery code: 20 letters and digits, in groups of four");

        ASSERT_EQ((*phone)("progress recover " + code), "ok");
        ASSERT_TRUE(WaitForState(*phone, "recovered ")) << (*phone)("progress state");
        EXPECT_EQ((*phone)("progress code"), code);
        EXPECT_EQ((*phone)("get totalCoin"), "1234");
    }
    // Saved in the new folder, not only shown.
    auto phone = Start(newPhone, "c3c3c3c3c3c3c3c3", server.Url());
    EXPECT_EQ((*phone)("get totalCoin"), "1234");
    EXPECT_EQ((*phone)("get totalKey"), "7");
    EXPECT_EQ((*phone)("get levelUpgradeMagnet"), "3");
    EXPECT_EQ((*phone)("get listHeroUnlock"), "001;004");
    EXPECT_EQ((*phone)("get volumeBackground"), "0");
}

TEST(ProgressEndToEnd, TwoCopiesChangedApartMergeWhenTheyMeet) {
    ScoreServerProcess server;
    ASSERT_TRUE(Accepts(server.port)) << "kestrovan-scored did not start";
    // Nothing listens here: a device without a network.
    const std::string offline = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/";
    TempDataDir tablet, phone;
    std::string code;
    {
        auto a = Start(tablet, "a1a1a1a1a1a1a1a1", server.Url());
        Change(*a, "totalCoin", "1000", "SaveCoin");
        Change(*a, "totalKey", "4", "SaveKey");
        ASSERT_EQ((*a)("progress sync"), "ok");
        ASSERT_TRUE(WaitForState(*a, "synced "));
        code = (*a)("progress code");
    }
    {
        auto b = Start(phone, "b2b2b2b2b2b2b2b2", server.Url());
        ASSERT_EQ((*b)("progress recover " + code), "ok");
        ASSERT_TRUE(WaitForState(*b, "recovered "));
        ASSERT_EQ((*b)("get totalCoin"), "1000");
    }
    // Apart: the tablet earns 500 coins and a magnet level, the phone spends 300 coins on a
    // character and uses a key, and turns the music and the curved world off.
    {
        auto a = Start(tablet, "a1a1a1a1a1a1a1a1", offline);
        Change(*a, "totalCoin", "1500", "SaveCoin");
        Change(*a, "levelUpgradeMagnet", "2", "SaveLevelMagnet");
        ASSERT_EQ((*a)("progress sync"), "ok");
        EXPECT_TRUE(WaitForState(*a, "offline"));
    }
    {
        auto b = Start(phone, "b2b2b2b2b2b2b2b2", offline);
        Change(*b, "totalCoin", "700", "SaveCoin");
        Change(*b, "totalKey", "3", "SaveKey");
        Change(*b, "listHeroUnlock", "001;003", "SaveListHeroUnlock");
        ASSERT_EQ((*b)("set curvedWorld 0"), "ok");
        Change(*b, "volumeBackground", "0", "SaveSettingValue");
        ASSERT_EQ((*b)("progress sync"), "ok");
        EXPECT_TRUE(WaitForState(*b, "offline"));
    }
    // Together again: the tablet comes first, then the phone, then the tablet once more.
    const auto check = [](LiveConsole& game) {
        EXPECT_EQ(game("get totalCoin"), "1200") << "1000 + 500 earned - 300 spent";
        EXPECT_EQ(game("get totalKey"), "3");
        EXPECT_EQ(game("get levelUpgradeMagnet"), "2");
        EXPECT_EQ(game("get listHeroUnlock"), "001;003");
        EXPECT_EQ(game("get volumeBackground"), "0");
        EXPECT_EQ(game("get curvedWorld"), "0");
    };
    {
        auto a = Start(tablet, "a1a1a1a1a1a1a1a1", server.Url());
        ASSERT_TRUE(WaitForState(*a, "synced "));
        EXPECT_EQ((*a)("get totalCoin"), "1500");
    }
    {
        auto b = Start(phone, "b2b2b2b2b2b2b2b2", server.Url());
        ASSERT_TRUE(WaitForState(*b, "synced ")) << (*b)("progress state");
        check(*b);
    }
    auto a = Start(tablet, "a1a1a1a1a1a1a1a1", server.Url());
    ASSERT_TRUE(WaitForState(*a, "synced ")) << (*a)("progress state");
    check(*a);
    EXPECT_EQ((*a)("find ContainMainGame/CamContent/MainCamera/CurvedWorld"), "inactive")
        << "a setting merged in takes effect at once";
}

#endif

}  // namespace
