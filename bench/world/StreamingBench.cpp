// One simulated frame of the streaming world at top speed with the whole terrain pool loaded
// (every segment of every scene, with its colliders in the physics), and the heap allocations
// such a frame makes once the run is under way.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/TerrainContent.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainController.h"

namespace {
struct StreamingWorld {
    engine::World world;
    physics::PhysicsWorld physics{world};
    TerrainController* terrain = nullptr;

    StreamingWorld() {
        engine::GameObject* poolObject = engine::CreateObject("PoolTerrains");
        auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
        content::TerrainContentReport report = content::LoadTerrainContent(*pool);
        Modules::poolTerrains = poolObject;
        pool->CallStart();
        for (int i = 0; i < 5000 && pool->GetPercent() < 1; ++i)
            world.Frame(1 / 60.0f);
        terrain = engine::CreateObject("MainCamera")->AddComponent<TerrainController>();
        terrain->listIndexScenesNormal = report.normalScenes;
        terrain->listIndexScenesBonus = report.bonusScenes;
        world.Frame(1 / 60.0f);
        Modules::gameGuide = "NO";
        Modules::indexTypeTerrain = 0;
        terrain->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = Modules::maxSpeedGame;
    }
    ~StreamingWorld() { Modules::poolTerrains = nullptr; }
};
}  // namespace

static void BM_StreamingFrameTopSpeed(benchmark::State& state) {
    StreamingWorld w;
    // Warm up: every segment of the scene has been attached and recycled once.
    for (int i = 0; i < 60 * 60; ++i)
        w.world.Frame(1 / 60.0f);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        std::uint64_t before = benchsupport::AllocationCount();
        w.world.Frame(1 / 60.0f);
        allocations += benchsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocsPerFrame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["liveObjects"] = double(w.world.Stats().liveObjects);
    state.counters["colliders"] = double(w.physics.Stats().colliders);
}
BENCHMARK(BM_StreamingFrameTopSpeed)->Unit(benchmark::kMicrosecond);
