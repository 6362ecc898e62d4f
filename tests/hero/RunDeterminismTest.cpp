// The same seed and the same swipes at the same frames give the same run: the hero on the
// game's own streamed track (the whole pool from the content), played twice in one process,
// each time in a world of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "content/TerrainContent.h"
#include "core/ModulesFields.h"
#include "hero/HeroTestScene.h"
#include "world/CreatePoolTerrains.h"
#include "world/HighItemsController.h"
#include "world/TerrainController.h"

using namespace herotest;

namespace {

struct RunResult {
    std::string state;
    int frames = 0;
};

// Plays up to `seconds` of a run with a fixed pattern of swipes and answers what it ended as.
RunResult PlayScriptedRun(std::uint64_t seed, float seconds) {
    ResetModulesToInitialValues();
    engine::Time::Reset();
    engine::Random::InitState(seed);
    RunResult result;
    {
        engine::World world;
        physics::PhysicsWorld physics(world);
        physics.SetGravity({0, -30, 0});
        engine::GameObject* poolObject = engine::CreateObject("PoolTerrains");
        auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
        const content::TerrainContentReport report = content::LoadTerrainContent(*pool);
        Modules::poolTerrains = poolObject;
        engine::GameObject* others = engine::CreateObject("PoolOthers");
        others->AddComponent<HighItemsController>();
        Modules::poolOthers = others;
        pool->CallStart();
        for (int i = 0; i < 5000 && pool->GetPercent() < 1; ++i)
            world.Frame(1 / 60.0f);

        engine::GameObject* camera = engine::CreateObject("MainCamera");
        camera->tag = "MainCamera";
        auto* terrain = camera->AddComponent<TerrainController>();
        terrain->listIndexScenesNormal = report.normalScenes;
        terrain->listIndexScenesBonus = report.bonusScenes;
        HeroController* hero = BuildTestHero();
        world.Frame(1 / 60.0f);
        Modules::gameGuide = "NO";
        terrain->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        Modules::distanceEnemy = 2;
        hero->ReStart();

        // Swipes drawn from the seeded source at fixed frames: the same seed, the same inputs.
        const int total = int(seconds * 60);
        for (int f = 0; f < total && Modules::statusGame == StatusGame::play; ++f) {
            if (f % 40 == 20) {
                switch (engine::Random::Range(0, 4)) {
                    case 0:
                        hero->MoveLeft(true);
                        break;
                    case 1:
                        hero->MoveRight(true);
                        break;
                    case 2:
                        hero->MoveUp(true);
                        break;
                    default:
                        hero->MoveDown(true);
                        break;
                }
            }
            world.Frame(1 / 60.0f);
            result.frames = f + 1;
        }
        const engine::Vec3 p = hero->transform().position();
        char line[256];
        std::snprintf(line, sizeof line,
                      "status=%s score=%.6f coins=%d x=%.6f y=%.6f lane=%d hero=%d enemy=%d",
                      std::string(NameOf(Modules::statusGame)).c_str(), double(Modules::scorePlayer),
                      Modules::coinPlayer, double(p.x), double(p.y), hero->numberLaneOld,
                      int(hero->statusHero), Modules::distanceEnemy);
        result.state = line;
        Modules::poolTerrains = {};
        Modules::poolOthers = {};
        Modules::mainCharacter = {};
    }
    ResetModulesToInitialValues();
    return result;
}

TEST(RunDeterminism, TheSameSeedAndInputsGiveTheSameRunTwiceInOneProcess) {
    const RunResult first = PlayScriptedRun(42, 40);
    const RunResult second = PlayScriptedRun(42, 40);
    EXPECT_GT(first.frames, 120) << first.state;
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.frames, second.frames);
    // A different seed is a different run (else the check above proves nothing).
    const RunResult other = PlayScriptedRun(43, 40);
    EXPECT_NE(first.state + std::to_string(first.frames), other.state + std::to_string(other.frames));
}

}  // namespace
