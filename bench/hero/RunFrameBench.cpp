// One simulated frame of a run: the whole terrain pool streaming at top speed, the first
// character of the cast running and changing lanes and jumping, the chaser following, pickups
// collected, the physics stepped; and the heap allocations such a frame makes once the run is
// under way. The hero rides a board that never runs out, so the run never ends.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "content/Characters.h"
#include "content/TerrainContent.h"
#include "core/Modules.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "pages/PageMainGame.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "world/CreatePoolTerrains.h"
#include "world/HighItemsController.h"
#include "world/TerrainController.h"

namespace {

struct RunWorld {
    engine::World world;
    physics::PhysicsWorld physics{world};
    HeroController* hero = nullptr;
    long frame = 0;

    bool Build() {
        physics.SetGravity({0, -30, 0});
        engine::Random::InitState(7);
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
        physics.Preload(*poolObject);

        const content::CastTemplates cast = content::BuildCastTemplates();
        if (cast.heroes.empty() || !cast.enemyLeft) return false;
        engine::GameObject* camera = engine::CreateObject("MainCamera");
        camera->tag = "MainCamera";
        auto* terrain = camera->AddComponent<TerrainController>();
        terrain->listIndexScenesNormal = report.normalScenes;
        terrain->listIndexScenesBonus = report.bonusScenes;
        // The page only holds the chaser here; its start-up (a menu reset) runs before the
        // cast is placed.
        auto* page = camera->AddComponent<PageMainGame>();
        world.Frame(1 / 60.0f);
        engine::GameObject* heroObject = engine::Instantiate(*cast.heroes[0].get(), nullptr);
        Modules::mainCharacter = heroObject;
        hero = heroObject->GetComponent<HeroController>();
        engine::GameObject* chaser = engine::Instantiate(*cast.enemyLeft.get(), nullptr);
        page->createEnemyLeft = chaser;
        world.Frame(1 / 60.0f);

        Modules::gameGuide = "NO";
        terrain->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = Modules::maxSpeedGame;
        Modules::useSkis = true;
        hero->SetupShowMenu(0);
        hero->ReStart();
        chaser->GetComponent<EnemyController>()->ReStart(false);
        return true;
    }
    ~RunWorld() {
        Modules::poolTerrains = {};
        Modules::poolOthers = {};
        Modules::mainCharacter = {};
    }

    // A player's inputs: a lane change or a jump every 0.75 s.
    void Frame() {
        if (++frame % 45 == 0) {
            switch ((frame / 45) % 4) {
                case 0:
                    hero->MoveLeft(true);
                    break;
                case 1:
                    hero->MoveUp(true);
                    break;
                case 2:
                    hero->MoveRight(true);
                    break;
                default:
                    hero->MoveDown(true);
                    break;
            }
        }
        Modules::useSkis = true;
        world.Frame(1 / 60.0f);
    }
};

}  // namespace

static void BM_RunFrame(benchmark::State& state) {
    RunWorld w;
    if (!w.Build()) {
        state.SkipWithError("the cast has no characters");
        return;
    }
    // Warm up: a minute of running, every segment attached and recycled, every clip played.
    for (int i = 0; i < 60 * 60; ++i)
        w.Frame();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    // KD_TRACE_ALLOCATIONS=1 prints the call stack of every allocation of a measured frame.
    const bool trace = std::getenv("KD_TRACE_ALLOCATIONS") != nullptr;
    for (auto _ : state) {
        if (trace) benchsupport::SetAllocationTracing(true);
        const std::uint64_t before = benchsupport::AllocationCount();
        w.Frame();
        if (trace) benchsupport::SetAllocationTracing(false);
        allocations += benchsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocsPerFrame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["status"] = double(int(Modules::statusGame));
    state.counters["score"] = double(Modules::scorePlayer);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);
