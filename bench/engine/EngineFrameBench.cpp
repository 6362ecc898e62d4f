// Cost of one engine frame with a busy scene: 5,000 active objects (each with a behaviour that
// moves it a little every frame and every fixed step) and 1,000 deferred calls pending.
#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

using namespace engine;

namespace {
class Mover : public BehaviourT<Mover> {
public:
    float speed = 1;
    void FixedUpdate() override { transform().Translate({0, 0, -speed * Time::deltaTime}); }
    void Update() override { transform().Rotate({0, speed, 0}); }
    void Tick() {}
    KD_CALLABLE_TABLE(Mover) { KD_BIND(Tick); }
};

class Idle : public BehaviourT<Idle> {};

void BuildScene(World& world, int objects, int calls, bool moving) {
    GameObject* root = world.CreateObject("Track");
    std::vector<Mover*> movers;
    for (int i = 0; i < objects; ++i) {
        GameObject* go = world.CreateObject("Piece", root);
        if (moving)
            movers.push_back(go->AddComponent<Mover>());
        else
            go->AddComponent<Idle>();
    }
    GameObject* caller = world.CreateObject("Caller");
    auto* m = caller->AddComponent<Mover>();
    // Far-off repeating calls stay pending for the whole benchmark.
    for (int i = 0; i < calls; ++i)
        m->InvokeRepeating("Tick", 1000.0f + float(i), 1000.0f);
}
}  // namespace

static void BM_FrameBusyScene(benchmark::State& state) {
    World world;
    BuildScene(world, int(state.range(0)), int(state.range(1)), true);
    world.Frame(1 / 60.f);
    for (auto _ : state)
        world.Frame(1 / 60.f);
    state.counters["objects"] = double(world.Stats().liveObjects);
    state.counters["pendingCalls"] = double(world.Stats().pendingDeferredCalls);
}
BENCHMARK(BM_FrameBusyScene)->Args({5000, 1000})->Unit(benchmark::kMicrosecond);

static void BM_FrameIdleScene(benchmark::State& state) {
    World world;
    BuildScene(world, int(state.range(0)), int(state.range(1)), false);
    world.Frame(1 / 60.f);
    for (auto _ : state)
        world.Frame(1 / 60.f);
}
BENCHMARK(BM_FrameIdleScene)->Args({5000, 1000})->Unit(benchmark::kMicrosecond);
