// Particle systems: bursts and rates over their lifetime, size, colour, gravity and streaks over
// a particle's life, local and world space, the effects level's thinning, stopping, catching up
// after frames that were not drawn, their own random stream, and how the scene renderer gathers
// them (one blended call for everything that shares the material, nothing without a renderer).
#include <gtest/gtest.h>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Particles.h"
#include "platform/render/SceneRenderer.h"

using namespace engine;
using namespace render;

namespace {

// Gives each test a world, a headless renderer and one shared particle mesh and material. The game
// clock is global, so it is reset on both sides of a test to keep a time set here from leaking
// into the next. Members are built in the order declared: gpu comes last because it needs both
// renderer and mesh, and it is destroyed before them.
class Particles : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    ParticleSystem* System(const ParticleEmitter& e, std::uint32_t seed = 1, GameObject* parent = nullptr) {
        GameObject* go = CreateObject("Effect", parent);
        auto* system = go->AddComponent<ParticleSystem>();
        // The system gets its own copy of the emitter, so a test can change e afterwards and use
        // it for another system.
        system->emitter = e;
        system->mesh = mesh;
        system->material = material;
        system->seed = seed;
        return system;
    }
    // Plays at game time `at`.
    static void PlayAt(ParticleSystem& system, double at) {
        // Play takes no time argument, so the clock has to be set before the call for the effect
        // to start at `at`.
        Time::time = at;
        system.Play();
    }
    // Simulates to `now` with the emitter at `where`, as a drawn frame would.
    static void DrawAt(ParticleSystem& system, double now, Vec3 where = {}) {
        // The clock is moved along with the argument because IsPlaying is asked without a time and
        // has to agree with what was simulated.
        Time::time = now;
        system.Simulate(now, Mat4::Translation(where));
    }
    std::vector<DrawItem> Items(const ParticleSystem& system, Vec3 where = {}) const {
        std::vector<DrawItem> items;
        system.AppendDrawItems(Mat4::Translation(where), gpu.get(), 0, items);
        return items;
    }
    // With equal minimum and maximum, speed and lifetime leave nothing to chance: the particles
    // appear at time 0, do not drift and die together. The short duration ends emission long
    // before the first death.
    static ParticleEmitter StillBurst(int count, float life) {
        ParticleEmitter e;
        e.duration = 0.05f;
        e.AddBurst(0, count);
        e.speedMin = e.speedMax = 0;
        e.lifetimeMin = e.lifetimeMax = life;
        e.maxParticles = 100;
        return e;
    }

    World world;
    NullRenderer renderer;
    MeshAssetPtr mesh = MakeMeshAsset(ParticleDisc());
    MaterialPtr material = MakeParticleMaterial();
    std::unique_ptr<Mesh> gpu = renderer.CreateMesh(mesh->data);
};

TEST_F(Particles, ABurstLivesOutItsLifetimeAndTheClockSaysWhenItIsOver) {
    ParticleSystem* burst = System(StillBurst(10, 0.5f));
    EXPECT_FALSE(burst->IsPlaying());
    PlayAt(*burst, 2.0);
    EXPECT_TRUE(burst->IsPlaying());
    DrawAt(*burst, 2.1);
    EXPECT_EQ(burst->ParticleCount(), 10);
    // At 0.45 s after the start the particles are just short of their 0.5 s life; by 2.6 both that
    // and the total of 0.55 s have passed.
    DrawAt(*burst, 2.45);
    EXPECT_EQ(burst->ParticleCount(), 10);
    EXPECT_TRUE(burst->IsPlaying());
    DrawAt(*burst, 2.6);
    EXPECT_EQ(burst->ParticleCount(), 0);
    EXPECT_FALSE(burst->IsPlaying()) << "duration 0.05 s + the longest life 0.5 s";
    // Playing again starts over.
    PlayAt(*burst, 3.0);
    DrawAt(*burst, 3.05);
    // Exactly 10 means that the second Play left nothing over from the first run.
    EXPECT_EQ(burst->ParticleCount(), 10);
}

TEST_F(Particles, SizeColourGravityAndStreakFollowAParticlesLife) {
    ParticleEmitter e = StillBurst(1, 1.0f);
    e.sizeStart = 1;
    e.sizeEnd = 0;
    e.colorStart = {1, 0.5f, 0, 1};
    e.colorEnd = {1, 0.5f, 0, 0};
    e.gravity = {0, -10, 0};
    e.stretch = 0.1f;
    ParticleSystem* fleck = System(e);
    PlayAt(*fleck, 0);
    DrawAt(*fleck, 0.5, {3, 0, 0});
    const std::vector<DrawItem> items = Items(*fleck, {3, 0, 0});
    ASSERT_EQ(items.size(), 1u);
    // The matrix is stored by columns: 0 and 5 hold the x and y scale, 12 to 14 the position. Slot
    // 7 lies in the bottom row, which is 0 in a plain affine matrix, and here it carries the y
    // part of the streak.
    const float* m = items[0].world.m;
    // Simulation advances in steps of kStep, so an age may be off by a step or so. Size and alpha
    // fall by 1 over a life of 1 s, which lets the same number bound the error in age, size and
    // alpha.
    const float tolerance = 2 * ParticleSystem::kStep;
    EXPECT_NEAR(m[0], 0.5f, tolerance) << "halfway through its life, half its size";
    EXPECT_NEAR(m[5], 0.5f, tolerance);
    EXPECT_NEAR(items[0].tint.a, 0.5f, tolerance);
    EXPECT_FLOAT_EQ(items[0].tint.g, 0.5f);
    EXPECT_NEAR(m[12], 3, 1e-5f) << "thrown where the emitter stood";
    // Falling for 0.5 s covers 0.5 * 10 * 0.25 = 1.25 units. The speed by then is -5, so a 0.1 s
    // streak measures -0.5.
    EXPECT_NEAR(m[13], -1.25f, 0.06f) << "half a second of falling at 10 units/s²";
    EXPECT_NEAR(m[7], -0.5f, 0.02f) << "a streak of 0.1 s of its speed, back along it";
    EXPECT_EQ(items[0].sortKey, kParticleSortKey);
    EXPECT_EQ(items[0].material, material.get());
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterAndWorldOnesStayWhereTheyWereThrown) {
    ParticleEmitter e = StillBurst(1, 1.0f);
    // This system relies on world space being the emitter's default; the flag is cleared
    // afterwards for the second one.
    ParticleSystem* inWorld = System(e);
    e.worldSpace = false;
    ParticleSystem* onEmitter = System(e);
    for (ParticleSystem* s : {inWorld, onEmitter}) {
        PlayAt(*s, 0);
        // This draw at the origin is what throws the particle there. Without it the particle would
        // first appear at x = 5, and the two systems could not be told apart.
        DrawAt(*s, 0.1, {0, 0, 0});
        DrawAt(*s, 0.2, {5, 0, 0});
    }
    EXPECT_NEAR(Items(*inWorld, {5, 0, 0})[0].world.m[12], 0, 1e-5f);
    EXPECT_NEAR(Items(*onEmitter, {5, 0, 0})[0].world.m[12], 5, 1e-5f);
}

TEST_F(Particles, TheSameSeedAndFramesGiveTheSameParticlesAndTheGamesRandomIsLeftAlone) {
    ParticleEmitter e = StillBurst(12, 0.8f);
    e.shape = EmitShape::sphere;
    e.speedMin = 2;
    e.speedMax = 6;
    e.radius = 0.5f;
    // The shortest life stays above the 0.3 s simulated below, so all 12 particles are alive to be
    // compared.
    e.lifetimeMin = 0.5f;
    ParticleSystem* a = System(e, 7);
    ParticleSystem* b = System(e, 7);
    ParticleSystem* other = System(e, 8);
    Random::InitState(99);
    // The hash is taken after the systems are made and before they play, so it covers exactly the
    // playing and simulating.
    const std::uint64_t before = Random::StateHash();
    for (ParticleSystem* s : {a, b, other}) {
        PlayAt(*s, 1);
        DrawAt(*s, 1.3);
    }
    EXPECT_EQ(Random::StateHash(), before) << "the game's stream must not move";
    const std::vector<DrawItem> ia = Items(*a), ib = Items(*b), io = Items(*other);
    ASSERT_EQ(ia.size(), 12u);
    ASSERT_EQ(ib.size(), 12u);
    ASSERT_EQ(io.size(), 12u);
    bool allSame = true, anyDifferent = false;
    for (std::size_t i = 0; i < ia.size(); ++i) {
        for (int k : {12, 13, 14}) {
            // Exact equality is intended: the same seed and the same steps must repeat the same
            // arithmetic bit for bit, and the particles must come out in the same order.
            allSame = allSame && ia[i].world.m[k] == ib[i].world.m[k];
            anyDifferent = anyDifferent || ia[i].world.m[k] != io[i].world.m[k];
        }
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent) << "another seed, other particles";
}

TEST_F(Particles, TheEffectsLevelThinsBurstsAndRatesAndTheCapHolds) {
    struct Case {
        const char* what;
        int burst;
        float rate;
        float density;
        int cap;
        int expected;
    };
    // Density scales the counts: 20 * 0.35 = 7, and 60 per second over 0.5 s gives 30, or 15 at
    // half density. A burst of 1 would thin to 0.35 and must still leave one particle. The cap
    // cuts 50 down to 16.
    for (const Case& c :
         {Case{"full burst", 20, 0, 1, 100, 20}, Case{"thinned burst", 20, 0, 0.35f, 100, 7},
          Case{"a thinned burst keeps one", 1, 0, 0.35f, 100, 1}, Case{"rate for 0.5 s", 0, 60, 1, 100, 30},
          Case{"thinned rate", 0, 60, 0.5f, 100, 15}, Case{"capped", 50, 0, 1, 16, 16}}) {
        SCOPED_TRACE(c.what);
        // A life of 5 s outlasts the draw at 1.0, so the count equals what was emitted. The
        // duration of 0.5 s set next ends the rate halfway to that draw.
        ParticleEmitter e = StillBurst(c.burst, 5);
        e.duration = 0.5f;
        e.rate = c.rate;
        e.maxParticles = c.cap;
        ParticleSystem* s = System(e);
        s->density = c.density;
        PlayAt(*s, 0);
        DrawAt(*s, 1.0);
        EXPECT_NEAR(s->ParticleCount(), c.expected, 1);
    }
}

TEST_F(Particles, StoppingEndsTheFlowAndWhatIsInTheAirLivesOut) {
    ParticleEmitter e;
    e.looping = true;
    e.rate = 60;
    e.lifetimeMin = e.lifetimeMax = 0.3f;
    ParticleSystem* lines = System(e);
    PlayAt(*lines, 0);
    // Ten seconds pass without a draw, and this one call must catch up. At 60 per second and 0.3 s
    // of life, 60 * 0.3 = 18 particles are in the air.
    DrawAt(*lines, 10);
    EXPECT_NEAR(lines->ParticleCount(), 18, 1);
    EXPECT_TRUE(lines->IsPlaying()) << "a looping system plays until stopped";
    lines->Stop();
    EXPECT_FALSE(lines->IsEmitting());
    // What remains was born between 9.8 and 10, roughly 12 particles. The youngest die at about
    // 10.3, so 10.35 finds none.
    DrawAt(*lines, 10.1);
    EXPECT_GT(lines->ParticleCount(), 0);
    EXPECT_LT(lines->ParticleCount(), 18);
    EXPECT_TRUE(lines->IsPlaying());
    DrawAt(*lines, 10.35);
    EXPECT_EQ(lines->ParticleCount(), 0);
    EXPECT_FALSE(lines->IsPlaying());
}

TEST_F(Particles, TheSceneRendererDrawsEveryParticleOfOneMaterialInOneBlendedCallAfterTheOpaqueScene) {
    auto cube = MakeMeshAsset(MeshData::Box({1, 1, 1}));
    auto solid = std::make_shared<Material>();
    GameObject* box = CreateObject("Barrier");
    box->transform().SetLocalPosition({0, 0, 20});
    auto* r = box->AddComponent<MeshRenderer>();
    r->mesh = cube;
    r->material = solid;
    GameObject* effects = CreateObject("Effects");
    effects->transform().SetLocalPosition({0, 0, 15});
    ParticleEmitter e = StillBurst(8, 1);
    e.shape = EmitShape::sphere;
    e.speedMin = 1;
    e.speedMax = 3;
    ParticleSystem* first = System(e, 1, effects);
    // The second system has its own seed but shares mesh and material with the first, which is
    // what allows one call for both.
    ParticleSystem* second = System(e, 2, effects);
    ParticleSystem* hidden = System(e, 3, effects);
    hidden->gameObject().SetActive(false);
    CreateObject("MainCamera")->AddComponent<SceneCamera>();
    // The hidden system is played as well, so its zero count below comes from being inactive and
    // not from never having started.
    for (ParticleSystem* s : {first, second, hidden})
        PlayAt(*s, 0);

    // Without a renderer nothing is drawn, so nothing is simulated.
    Time::time = 0.2;
    SceneRenderer counting(nullptr);
    counting.Draw(world);
    EXPECT_EQ(first->ParticleCount(), 0);

    SceneRenderer scene(&renderer);
    renderer.BeginFrame(480, 800);
    // The clock still stands at 0.2, so this draw must catch up on the time that the draw without
    // a renderer left unsimulated.
    scene.Draw(world);
    renderer.EndFrame();
    EXPECT_EQ(first->ParticleCount(), 8);
    EXPECT_EQ(hidden->ParticleCount(), 0) << "an inactive effect is neither simulated nor drawn";
    EXPECT_EQ(scene.items().size(), 1u + 16u);
    EXPECT_EQ(renderer.Stats().drawCalls, 2) << "the box, then all sixteen particles";
    EXPECT_EQ(renderer.Stats().instances, 17);
}

}  // namespace
