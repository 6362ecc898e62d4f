// The autopilot left alone: it finds its way past whatever the menu shows, and a session that
// stops moving ends by itself with a reason instead of running for ever.
#include <gtest/gtest.h>

#include "ConsoleSession.h"
#include "app/Session.h"

namespace {

TEST(Autopilot, TheWatchdogFiresAfterAMinuteOfGameTimeWithNothingMoving) {
    app::Watchdog dog;
    const app::Watchdog::Progress menu{StatusGame::menu, 0, 0, 0};
    constexpr double frame = 1.0 / 60.0;
    int frames = 0;
    while (dog.Moving(menu, frame) && frames < 10000)
        ++frames;
    EXPECT_NEAR(frames * frame, 60.0, 0.05);

    // Anything that moves on starts the minute again: a new state, a run, score, coins.
    app::Watchdog fresh;
    app::Watchdog::Progress p = menu;
    for (int second = 0; second < 600; ++second) {
        switch (second % 4) {
            case 0:
                p.status = second % 8 ? StatusGame::play : StatusGame::menu;
                break;
            case 1:
                ++p.score;
                break;
            case 2:
                ++p.coins;
                break;
            case 3:
                ++p.runs;
                break;
        }
        for (int f = 0; f < 60 * 50; ++f)  // 50 s still after each step
            ASSERT_TRUE(fresh.Moving(p, frame)) << second;
    }
}

TEST(Autopilot, FinishesItsRunsOnARecordWhoseRateOfferOpensOnTheMenu) {
    TempDataDir data;
    // From the third start the menu offers the rate dialog; it covers the play button.
    ConsoleRun seed =
        RunConsole({"--data", data.str()}, {"wait 5", "store setint SaveTotalUseGame 4", "quit"});
    ASSERT_EQ(seed.answers[1], "ok");
    const GameRun run =
        RunGameFor({"--headless", "--autoplay", "--runs", "2", "--seed", "1", "--data", data.str()}, 240);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("run 2 score="), std::string::npos) << run.output;
}

}  // namespace
