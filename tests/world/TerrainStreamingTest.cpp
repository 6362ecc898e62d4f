// The streaming world over a small built pool: sequence order and wrap, the look-ahead window of
// alternatives, replay of a saved code list, the guide's cycle, the speed steps, the bonus road's
// ramp and reversal, the crash slide, the score label, and the resume point.
#include <gtest/gtest.h>

#include "core/ModulesTestSupport.h"
#include "platform/ui/Graphic.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

using namespace engine;

namespace {
constexpr float kLength = 10;

class Streaming : public ModulesTest {
protected:
    // Scenes of segment codes; `alternatives` gives a code's listTerrainRan and `percent` its percentRan.
    void Build(const std::vector<std::vector<std::string>>& scenes,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& alternatives = {},
               int percent = 0) {
        GameObject* poolObject = CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        std::vector<std::string> made;
        for (const auto& scene : scenes) {
            ListCodeTerrain list;
            list.listTerrain = scene;
            pool->listSceneTerrain.push_back(list);
            for (const std::string& code : scene) {
                if (std::find(made.begin(), made.end(), code) != made.end()) continue;
                made.push_back(code);
                GameObject* t = world.CreateTemplate("Segment" + code);
                auto* info = t->AddComponent<TerrainInformation>();
                info->codeTerrain = code;
                info->lengthTerrain = kLength;
                for (const auto& [c, alts] : alternatives)
                    if (c == code) {
                        info->listTerrainRan = alts;
                        info->percentRan = percent;
                    }
                pool->listTypeTerrain.emplace_back(t);
            }
        }
        Modules::poolTerrains = poolObject;
        pool->CallStart();
        while (pool->GetPercent() < 1)
            world.Frame(1 / 60.f);
        terrain = CreateObject("MainCamera")->AddComponent<TerrainController>();
        for (int i = 0; i < int(scenes.size()); ++i)
            terrain->listIndexScenesNormal.push_back(i);
        world.Frame(1 / 60.f);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> codes;
        for (const auto& s : terrain->listShowTerrain)
            codes.push_back(s->GetComponent<TerrainInformation>()->codeTerrain);
        return codes;
    }

    // Runs until `count` more segments have been attached and returns their codes in order.
    std::vector<std::string> NextAttached(int count) {
        std::vector<std::string> seen;
        std::size_t guard = 0;
        while (int(seen.size()) < count && ++guard < 100000) {
            world.Frame(1 / 60.f);
            const GameObject* backObject = terrain->listShowTerrain.back().get();
            if (backObject != lastObject) {
                seen.push_back(Shown().back());
                lastObject = backObject;
            }
        }
        return seen;
    }

    void StartRun() {
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 10;  // fast, so segments recycle quickly
        terrain->ResetTerrain();
        lastObject = terrain->listShowTerrain.back().get();
    }

    CreatePoolTerrains* pool = nullptr;
    TerrainController* terrain = nullptr;
    const GameObject* lastObject = nullptr;
};
}  // namespace

TEST_F(Streaming, TheSequenceIsShownInOrderAndWrapsToItsStart) {
    Build({{"A", "B", "C", "D", "E", "F"}});
    StartRun();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_FLOAT_EQ(terrain->listShowTerrain[1]->transform().position().z, kLength);  // chained end to end
    EXPECT_EQ(NextAttached(5), (std::vector<std::string>{"E", "F", "A", "B", "C"}));
    EXPECT_GT(Modules::scorePlayer, 0);
    EXPECT_EQ(Modules::textScorePlay.get(), nullptr);
}

TEST_F(Streaming, AnAlternativeIsNeverTakenFromTheLookAheadWindow) {
    // X replaces A every time A comes up, when a free X lies outside the next four positions.
    Build({{"A", "B", "X", "C", "D", "E", "F", "X"}}, {{"A", {"X"}}}, 100);
    StartRun();
    // At position 0 the X at 2 is inside the window, the X at 7 is outside: that one is used.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"X", "B", "X", "C"}));
    EXPECT_EQ(terrain->listShowTerrain[0].get(), pool->listUseTerrain[0].listTerrain[7].get());
}

TEST_F(Streaming, ASavedCodeListIsReplayedOneCodePerSegment) {
    Build({{"A", "B", "C", "D", "E", "X"}}, {{"A", {"X"}}}, 0);
    Modules::listCodeTerrain = "X;B;C;D";
    StartRun();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"X", "B", "C", "D"}));
    EXPECT_EQ(terrain->listCodeTerrain, "");  // used up: alternatives are drawn at random again
    Modules::listCodeTerrain = "A;B;C;D";     // a code that is not an alternative keeps the segment
    terrain->ResetTerrain();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(Streaming, TheGuideCyclesTheFirstSegmentsAndScoresNothing) {
    Build({{"A", "B", "C", "D", "E", "F"}});
    StartRun();
    Modules::gameGuide = "YES";
    terrain->ResetTerrain();
    lastObject = terrain->listShowTerrain.back().get();
    EXPECT_EQ(NextAttached(4), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Modules::scorePlayer, 0);
}

TEST_F(Streaming, TheSpeedStepsOnlyDuringPlayAndStopsAtTheTop) {
    Build({{"A", "B", "C", "D"}});
    Modules::statusGame = StatusGame::menu;
    Modules::speedGame = 0.78f;
    terrain->ResetTerrain();
    for (int i = 0; i < 60 * 7; ++i)
        world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);  // two ticks on the menu: nothing
    Modules::statusGame = StatusGame::play;
    for (int i = 0; i < 60 * 6; ++i)
        world.Frame(1 / 60.f);
    EXPECT_NEAR(Modules::speedGame, 0.782f, 1e-5);
    Modules::speedGame = 1.5005f;
    for (int i = 0; i < 60 * 3; ++i)
        world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);  // clamped, and the timer is off
    EXPECT_FALSE(terrain->IsInvoking("UpdateSpeedMap"));
}

TEST_F(Streaming, TheBonusRoadRampsFromZeroAndReversesBackToTheSavedSpeed) {
    Build({{"A", "B", "C", "D", "E"}, {"R1", "R2", "R3", "R4", "R5", "R6", "R7"}});
    terrain->listIndexScenesNormal = {0};
    terrain->listIndexScenesBonus = {1};
    StartRun();
    Modules::speedGame = 1.2f;
    terrain->SetBonusScene();
    // The last bonus segment is centred on the hero and the earlier ones lie behind it.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"R7", "R6", "R5", "R4", "R3"}));
    EXPECT_FLOAT_EQ(terrain->listShowTerrain[1]->transform().position().z, -kLength);
    EXPECT_EQ(Modules::speedGame, 0);
    for (int i = 0; i < 89; ++i)
        world.Frame(1 / 60.f);
    EXPECT_EQ(Modules::speedGame, 0);
    for (int i = 0; i < 2; ++i)
        world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.75f);
    // The lay-out streams back to the first bonus segment, then the chain turns round.
    for (int i = 0; i < 60 * 20 && !Modules::startBonusRoad; ++i)
        world.Frame(1 / 60.f);
    ASSERT_TRUE(Modules::startBonusRoad);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    EXPECT_EQ(terrain->runFront, 1);
    EXPECT_FALSE(terrain->IsInvoking("UpdateSpeedBack"));
    // On the bonus road there is no resume point: the stored one is kept.
    Modules::indexRunTerrain = 3;
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 3);
}

TEST_F(Streaming, AfterACrashTheWorldSlidesBackThreeUnits) {
    Build({{"A", "B", "C", "D"}});
    StartRun();
    float start = terrain->listShowTerrain[0]->transform().position().z;
    Modules::statusGame = StatusGame::over;
    int frames = 0;
    while (!Modules::runGameOverEffect && frames < 100) {
        world.Frame(1 / 60.f);
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    EXPECT_FLOAT_EQ(terrain->listShowTerrain[0]->transform().position().z, start + 3.25f);
    world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(terrain->listShowTerrain[0]->transform().position().z, start + 3.25f);
}

TEST_F(Streaming, ASingleOrdinarySceneIsTakenAgainInsteadOfDrawingForever) {
    Build({{"A", "B", "C", "D"}});
    StartRun();
    terrain->SetNewScene(-1);
    EXPECT_EQ(terrain->indexScenesNow, 0);
    EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(Streaming, ASpreadOutResetTakesTenStepsAFrame) {
    // 4 insteads and 25 displays: every object is reset after the third frame (30 steps), and
    // the reset ends in the fourth.
    GameObject* segment = CreateObject("Segment");
    auto* info = segment->AddComponent<TerrainInformation>();
    GameObject* displays = CreateObject("Displays", segment);
    GameObject* insteads = CreateObject("Insteads", segment);
    for (int i = 0; i < 25; ++i)
        CreateObject("Display", displays)->SetActive(false);
    for (int i = 0; i < 4; ++i)
        CreateObject("Instead", insteads);
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->GetStart();
    info->Restart(true);
    auto shownDisplays = [&] {
        int n = 0;
        for (GameObject* d : displays->transform().children())
            n += d->activeSelf();
        return n;
    };
    world.Frame(1 / 60.f);
    EXPECT_EQ(shownDisplays(), 5);  // 4 insteads, the turn, 5 displays
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    EXPECT_EQ(shownDisplays(), 25);
    EXPECT_TRUE(info->startReset);
    world.Frame(1 / 60.f);
    EXPECT_FALSE(info->startReset);
    for (GameObject* i : insteads->transform().children())
        EXPECT_FALSE(i->activeSelf());
}

TEST(ScoreLabel, SevenDigitsAtLeast) {
    struct Case {
        float score;
        const char* text;
    };
    for (Case c : {Case{0, "0000000"},
                   {12345, "0012345"},
                   {12345.5f, "0012346"},
                   {2.5f, "0000002"},
                   {1e7f, "10000000"}})
        EXPECT_EQ(TerrainController::FormatScore(c.score), c.text) << c.score;
}
