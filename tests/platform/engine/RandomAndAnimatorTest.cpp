// The random source's ranges and determinism, rounding, and the animator.
#include <gtest/gtest.h>

#include <set>

#include "EngineTestScene.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"

using namespace engine;

TEST(RandomSource, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(1, 3);
        ASSERT_TRUE(v == 1 || v == 2);
        seen.insert(v);
    }
    // The loop alone would also pass if each draw were 1; the set shows that both 1 and 2 come up.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Random::Range(5, 5), 5);  // equal bounds give the lower one
    EXPECT_EQ(Random::Range(1, 2), 1);  // the one key of a rewarded video
    // lo and hi start at the opposite ends, so the first draw can replace both. With 200000 evenly
    // spread draws the chance that none lands below 0.0001 is about e^-20, and the fixed seed
    // keeps the outcome the same from run to run.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(RandomSource, TheSameSeedGivesTheSameNumbers) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(0, 100));
    // Seeding again has to rewind the stream to its start, whatever was drawn since.
    Random::InitState(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 100), first[std::size_t(i)]);
    // A fixed seed gives fixed numbers on every machine (replays depend on it).
    Random::InitState(1);
    // These are the first four raw draws after seed 1, so a change to the generator or to its
    // seeding shows up here.
    for (std::uint32_t expected : {1695105466u, 1423115009u, 634581793u, 1068227753u})
        EXPECT_EQ(Random::NextU32(), expected);
}

// The cosmetic stream is seeded with the game's, differs from it, and drawing from it leaves the
// game's numbers where they were.
TEST(RandomSource, TheCosmeticStreamNeverMovesTheGamesNumbers) {
    Random::InitState(7);
    // Taken right after seeding: a game draw made by the cosmetic calls below would change this
    // hash.
    const std::uint64_t game = Random::StateHash();
    std::vector<float> cosmetic;
    for (int i = 0; i < 20; ++i)
        cosmetic.push_back(Random::Cosmetic().Range(-1.0f, 1.0f));
    EXPECT_EQ(Random::StateHash(), game);
    EXPECT_NE(Random::Cosmetic().StateHash(), game);
    Random::InitState(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Cosmetic().Range(-1.0f, 1.0f), cosmetic[std::size_t(i)])
            << "seeded again, the same";
    Random::InitState(1);
    for (std::uint32_t expected : {1695105466u, 1423115009u})
        EXPECT_EQ(Random::NextU32(), expected);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int out;
    };
    // Ties go to the even side, so 1.5 and 2.5 both give 2, while 2.4999 and -0.6 go to the
    // nearest whole number. 1e12 does not fit an int and is held at the largest one.
    for (Case c : {Case{0.5, 0},
                   {1.5, 2},
                   {2.5, 2},
                   {3.5, 4},
                   {-1.5, -2},
                   {-2.5, -2},
                   {2.4999, 2},
                   {-0.6, -1},
                   {1e12, INT32_MAX}})
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(RoundToInt(-1500.0f / 1000 * 1000), -1500);
}

namespace {
// The table binds StartMainGame under its name, which is how the animator's event, holding only a
// string, reaches the method.
class Receiver : public BehaviourT<Receiver> {
public:
    int started = 0;
    void StartMainGame() { ++started; }
    KD_CALLABLE_TABLE(Receiver) { KD_BIND(StartMainGame); }
};

// Open plays for 0.5 s and goes on to Shown by itself through next; leaving Idle or Shown takes a
// trigger.
std::shared_ptr<AnimatorController> DialogController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 0);
    AnimatorState& open = c->AddState("Open", 0.5f);
    // The scale grows with the share of the state played: 0.25 s into the 0.5 s gives 0.5.
    open.tracks.push_back([](GameObject& go, float t, float len) {
        float u = t / len;
        go.transform().SetLocalScale({u, u, u});
    });
    // The event's time equals the state's length, so the call and the move to Shown fall in the
    // same frame.
    open.events.push_back({0.5f, "StartMainGame", {}});
    open.next = "Shown";
    c->AddState("Shown", 0);
    c->AddTransition("", "TriOpen", "Open");
    c->AddTransition("Shown", "TriClose", "Idle");
    return c;
}
}  // namespace

TEST(AnimatorTest, TriggersMoveStatesAndEventsCallByName) {
    World world;
    GameObject* go = CreateObject("Dialog");
    auto* rec = go->AddComponent<Receiver>();
    auto* anim = go->AddComponent<Animator>();
    anim->controller = DialogController();
    anim->OnEnable();
    world.Frame(1 / 60.f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger("TriClose");  // no transition from Idle: stays set
    anim->SetTrigger("TriOpen");
    world.Frame(1 / 60.f);
    EXPECT_TRUE(anim->IsInState("Open"));
    RunFrames(world, 15);
    // The frame that took the trigger already counts towards Open, so 1 + 15 frames have played:
    // 16 / 60 s out of 0.5 s is a scale of about 0.533.
    EXPECT_NEAR(go->transform().localScale().x, 16 / 60.f / 0.5f, 1e-3);
    EXPECT_EQ(rec->started, 0);
    // About 14 frames of Open remain. Stopping at the frame of the event lets the check for Shown
    // run before the next frame takes the waiting TriClose.
    for (int i = 0; i < 30 && rec->started == 0; ++i)
        world.Frame(1 / 60.f);
    EXPECT_EQ(rec->started, 1);  // the event at the end of the opening
    EXPECT_TRUE(anim->IsInState("Shown"));
    world.Frame(1 / 60.f);
    EXPECT_TRUE(anim->IsInState("Idle"));  // the old TriClose was still set
    // Play changes the state at once, with no trigger and no frame in between.
    anim->Play("Shown");
    EXPECT_EQ(anim->currentStateName(), "Shown");
    EXPECT_THROW(anim->Play("Nowhere"), std::logic_error);
}

TEST(AnimatorTest, UnscaledAnimatorsKeepPlayingWhilePaused) {
    World world;
    GameObject* scaled = CreateObject("Scaled");
    GameObject* unscaled = CreateObject("Unscaled");
    scaled->AddComponent<Receiver>();
    unscaled->AddComponent<Receiver>();
    auto* a = scaled->AddComponent<Animator>();
    auto* b = unscaled->AddComponent<Animator>();
    // One controller serves both animators, yet they end in different states: the current state
    // and its time belong to the animator.
    a->controller = b->controller = DialogController();
    b->unscaledTime = true;
    world.Frame(1 / 60.f);
    a->SetTrigger("TriOpen");
    b->SetTrigger("TriOpen");
    Time::timeScale = 0;
    // 60 frames are one real second, twice the opening's length. The scaled animator still takes
    // its trigger at time scale 0, but its time in Open stands still.
    RunFrames(world, 60);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_TRUE(b->IsInState("Shown"));
    EXPECT_EQ(unscaled->GetComponent<Receiver>()->started, 1);
    EXPECT_EQ(scaled->GetComponent<Receiver>()->started, 0);
}
