// The physics of a run: 30 segment roots of 20 static colliders each (ground tiles, barriers and
// coin triggers, about 600 in all) moving towards the hero by transform writes every step, and the
// hero as one kinematic body sweeping across the lanes through the coins. Reports the time per
// fixed step, the allocations per steady step (Bullet's included: the counter wraps malloc), and
// what the hero's queries cost with and without the sync each query makes first.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/AllocationCounter.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kSegments = 30;
constexpr float kSegmentLength = 20;
constexpr float kSpeed = 12;  // units per second, about the game's running speed
constexpr float kStep = 0.02f;

class CoinCounter : public engine::BehaviourT<CoinCounter> {
public:
    long coins = 0;
    void OnTriggerEnter(engine::Component&) override { ++coins; }
};

struct Track {
    engine::World world;
    physics::PhysicsWorld physics{world};
    std::vector<GameObject*> segments;
    GameObject* hero = nullptr;
    CoinCounter* counter = nullptr;
    double time = 0;

    GameObject* Box(GameObject* parent, Vec3 position, Vec3 size, bool trigger) {
        GameObject* go = world.CreateObject(trigger ? "Coin" : "Block", parent);
        go->transform().SetLocalPosition(position);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }

    Track() {
        for (int s = 0; s < kSegments; ++s) {
            GameObject* root = world.CreateObject("Segment");
            root->transform().SetPosition({0, 0, float(s) * kSegmentLength});
            for (int lane = -1; lane <= 1; ++lane)
                Box(root, {2.0f * float(lane), -0.1f, 0}, {2, 0.2f, kSegmentLength}, false);
            for (int b = 0; b < 5; ++b)
                Box(root, {2.0f * float(b % 3 - 1), 0.75f, -8.0f + 4.0f * float(b)}, {1.8f, 1.5f, 0.5f},
                    false);
            for (int c = 0; c < 12; ++c)
                Box(root, {2.0f * float(c % 3 - 1), 2.0f, -9.0f + 1.5f * float(c)}, {0.6f, 0.6f, 0.2f}, true);
            segments.push_back(root);
        }
        hero = world.CreateObject("Hero");
        hero->transform().SetPosition({0, 2, 0});
        hero->AddComponent<physics::Rigidbody>()->isKinematic = true;
        GameObject* collider = world.CreateObject("myCollider", hero);
        collider->AddComponent<physics::BoxCollider>()->size = {0.8f, 1.8f, 0.8f};
        counter = hero->AddComponent<CoinCounter>();
    }

    // What the game does between steps: the track comes towards the hero and recycles behind
    // it; the hero sweeps across the three lanes.
    void Move() {
        time += kStep;
        for (GameObject* root : segments) {
            Vec3 p = root->transform().localPosition();
            p.z -= kSpeed * kStep;
            if (p.z < -2 * kSegmentLength) p.z += kSegments * kSegmentLength;
            root->transform().SetLocalPosition(p);
        }
        hero->transform().SetPosition({2.2f * float(std::sin(time * 3)), 2, 0});
    }

    void Warm(int steps) {
        for (int i = 0; i < steps; ++i) {
            Move();
            physics.FixedStep(kStep);
        }
    }
};

}  // namespace

static void BM_TrackStep(benchmark::State& state) {
    if (!benchsupport::AllocationCountAvailable()) state.SkipWithError("no allocation count in this build");
    Track track;
    // Long enough for every segment to come round twice: all buffers have reached their size.
    track.Warm(6000);
    const long coinsBefore = track.counter->coins;
    const std::uint64_t allocationsBefore = benchsupport::AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        track.Move();
        track.physics.FixedStep(kStep);
        ++steps;
    }
    const std::uint64_t allocations = benchsupport::AllocationCount() - allocationsBefore;
    const physics::PhysicsStats stats = track.physics.Stats();
    state.counters["colliders"] = double(stats.liveColliders);
    state.counters["allocsPerStep"] = double(allocations) / double(steps);
    state.counters["allocations"] = double(allocations);
    state.counters["coinsPerStep"] = double(track.counter->coins - coinsBefore) / double(steps);
    state.counters["shapesBuilt"] = double(stats.shapesBuilt);
}
BENCHMARK(BM_TrackStep)->Unit(benchmark::kMicrosecond);

// The same step through the engine's frame (one fixed step per 0.02 s frame), so the colliders'
// place in the behaviour list is paid for too.
static void BM_TrackFrame(benchmark::State& state) {
    Track track;
    track.Warm(6000);
    const std::uint64_t allocationsBefore = benchsupport::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        track.Move();
        track.world.Frame(kStep);
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        double(benchsupport::AllocationCount() - allocationsBefore) / double(frames);
}
BENCHMARK(BM_TrackFrame)->Unit(benchmark::kMicrosecond);

// The hero's ground probe after the track has moved: arg 1 syncs first (the default), arg 0
// reads the state of the last step.
static void BM_RayDown(benchmark::State& state) {
    Track track;
    track.Warm(300);
    track.physics.autoSyncTransforms = state.range(0) != 0;
    physics::RaycastHit hit;
    long hits = 0;
    for (auto _ : state) {
        track.Move();
        hits += track.physics.Raycast(track.hero->transform().position(), {0, -1, 0}, hit);
    }
    state.counters["hitRate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RayDown)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The magnet's search: every collider within 10 of the hero, coin triggers included.
static void BM_MagnetOverlap(benchmark::State& state) {
    Track track;
    track.Warm(300);
    track.physics.autoSyncTransforms = state.range(0) != 0;
    std::vector<physics::Collider*> found;
    long total = 0;
    for (auto _ : state) {
        track.Move();
        total += track.physics.OverlapSphere(track.hero->transform().position(), 10, found);
    }
    state.counters["found"] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MagnetOverlap)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
