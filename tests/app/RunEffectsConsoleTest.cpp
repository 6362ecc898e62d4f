// The run's effects in the whole game, headless: the revival, the board breaking and the speed
// lines are bound on the menu and in a run, and the pickup pools are filled. The menu's reset
// stops the speed lines; their object must stay in the scene for the next flight.
#include <gtest/gtest.h>

#include "ConsoleSession.h"

TEST(RunEffects, TheEffectsAreBoundOnTheMenuAndInARun) {
    TempDataDir data;
    const std::string speedLines = "find ContainMainGame/CamContent/MainCamera/ParSpeedFly";
    const std::vector<std::string> bound = {"get parReborn", "get parSkisCollider", "get parSpeedFly",
                                            speedLines};
    const std::vector<std::string> expected = {"ParReborn", "ParSkisCollider", "ParSpeedFly", "active"};
    std::vector<std::string> commands = {"wait 6"};
    commands.insert(commands.end(), bound.begin(), bound.end());
    commands.insert(commands.end(),
                    {"find PoolOthers/ParEatCoins", "find PoolOthers/ParEatItems", "find PoolOthers/ParCoins",
                     "set gameGuide NO", "click ClickPlayGame", "wait 2", "get statusGame"});
    commands.insert(commands.end(), bound.begin(), bound.end());
    commands.push_back("quit");
    ConsoleRun run = RunConsole({"--data", data.str(), "--seed", "3"}, commands);

    std::vector<std::string> want = {"ok"};
    want.insert(want.end(), expected.begin(), expected.end());
    want.insert(want.end(), {"active", "active", "active", "ok", "ok", "ok", "play"});
    want.insert(want.end(), expected.begin(), expected.end());
    want.push_back("ok");
    EXPECT_EQ(run.answers, want);
}
