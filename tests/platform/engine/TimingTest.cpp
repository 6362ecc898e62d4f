// Frame loop, fixed steps, time scale, deferred calls by name and routines.
#include <gtest/gtest.h>

#include "EngineTestScene.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {
class Stepper : public BehaviourT<Stepper> {
public:
    int fixedSteps = 0;
    int updates = 0;
    // Starts at a value no frame delta has, so a later 0 must have been written by Update.
    float lastDelta = -1;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        ++updates;
        lastDelta = Time::deltaTime;
    }
};

// Each wait is followed by a note in steps, so the last entry tells which wait the routine has
// passed. The routine reads and writes members of this object across its waits and so must not run
// on after it.
class Waiting : public BehaviourT<Waiting> {
public:
    std::vector<std::string> steps;
    bool flag = false;
    Routine Run() {
        steps.push_back("begin");
        co_await WaitFrame();
        steps.push_back("frame");
        co_await WaitSeconds(0.5f);
        steps.push_back("seconds");
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
    }
};
}  // namespace

class Timing : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Cleared before the fixture's members are destroyed, so the global pointer does not outlive
    // the log.
    void TearDown() override { g_log = nullptr; }
    CallLog log;
    World world;
};

TEST_F(Timing, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    auto* s = CreateObject("S")->AddComponent<Stepper>();
    RunFrames(world, 60);  // one second
    // 50 steps in one second make a fixed step of 0.02 s.
    EXPECT_EQ(s->fixedSteps, 50);
    EXPECT_EQ(s->updates, 60);
    Time::timeScale = 0;
    RunFrames(world, 30);
    EXPECT_EQ(s->fixedSteps, 50);
    EXPECT_EQ(s->updates, 90);  // frame updates still run
    EXPECT_EQ(s->lastDelta, 0.0f);
    Time::timeScale = 1;
    // Three frames are 0.05 s: two steps of 0.02 s, with 0.01 s left over.
    RunFrames(world, 3);
    EXPECT_EQ(s->fixedSteps, 52);  // 0.05 s holds two steps, the rest carries over
}

TEST_F(Timing, DeferredCallsFireInGameTimeAndEachPendingCallFires) {
    auto* r = CreateObject("R")->AddComponent<Recorder>();
    r->Invoke("Ping", 0.5f);
    r->Invoke("Ping", 0.5f);
    r->Invoke("Pong", 1.0f);
    // 29 frames are 0.483 s and 31 are 0.517 s. Checking on either side of 0.5 s keeps the test
    // clear of float rounding at frame 30.
    RunFrames(world, 29);
    EXPECT_EQ(log.Count("r.Ping"), 0);
    RunFrames(world, 2);
    EXPECT_EQ(log.Count("r.Ping"), 2);  // several pending of one name each fire
    Time::timeScale = 0;
    // Two real seconds pass here, but game time stays at 0.517 s; the 31 frames after the pause
    // bring it to 1.033 s, past the 1.0 s of Pong.
    RunFrames(world, 120);
    EXPECT_EQ(log.Count("r.Pong"), 0);  // frozen while paused
    Time::timeScale = 1;
    RunFrames(world, 31);
    EXPECT_EQ(log.Count("r.Pong"), 1);
}

TEST_F(Timing, RepeatingCallsAndCancelling) {
    auto* r = CreateObject("R")->AddComponent<Recorder>();
    // The first delay is 0.1 s and the interval 0.5 s, so the calls are due at 0.1, 0.6 and 1.1 s.
    r->InvokeRepeating("Ping", 0.1f, 0.5f);
    r->Invoke("Pong", 10);
    RunFrames(world, 7);  // 0.117 s: first call
    EXPECT_EQ(log.Count("r.Ping"), 1);
    RunFrames(world, 60);  // to 1.117 s: two more
    EXPECT_EQ(log.Count("r.Ping"), 3);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_TRUE(r->IsInvoking("Pong"));  // cancelling one name leaves the others
    // Had Ping not been cancelled, it would have come due again at 1.6 and 2.1 s within these
    // frames.
    RunFrames(world, 60);
    EXPECT_EQ(log.Count("r.Ping"), 3);
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking("Pong"));
}

TEST_F(Timing, ACallWithNoDelayRunsLaterNeverAtOnce) {
    auto* r = CreateObject("R")->AddComponent<Recorder>();
    // Even a zero delay goes through the queue, so the caller finishes its own work before the
    // call runs on the next frame.
    r->Invoke("Ping", 0);
    EXPECT_EQ(log.Count("r.Ping"), 0);
    world.Frame(1 / 60.f);
    EXPECT_EQ(log.Count("r.Ping"), 1);
}

TEST_F(Timing, ARepeatingCallCanCancelItselfAndCallsDieWithTheirBehaviour) {
    auto* r = CreateObject("R")->AddComponent<Recorder>();
    // StopPing comes due at 0.1 s, ahead of the first Ping at 0.2 s.
    r->InvokeRepeating("StopPing", 0.1f, 0.1f);
    r->InvokeRepeating("Ping", 0.2f, 0.1f);
    RunFrames(world, 60);
    EXPECT_EQ(log.Count("r.Ping"), 0);  // the first StopPing cancelled Ping before it was due
    auto* other = CreateObject("Other")->AddComponent<Recorder>();
    // Its own tag keeps this recorder's log entries apart from those of the first, which still
    // exists.
    other->tag = "o";
    other->Invoke("Ping", 0.1f);
    Destroy(&other->gameObject());
    RunFrames(world, 20);
    EXPECT_EQ(log.Count("o.Ping"), 0);
    // Exactly 1: the Ping cancelled earlier in this test does not count as dropped.
    EXPECT_EQ(world.Stats().deferredCallsDropped, 1);  // skipped and counted when it came due
}

TEST_F(Timing, AnUnregisteredNameFailsLoudly) {
    auto* r = CreateObject("R")->AddComponent<Recorder>();
    // The name is checked when the call is queued, not when it comes due: no frame runs here.
    EXPECT_THROW(r->Invoke("NotThere", 1), std::logic_error);
    EXPECT_THROW(r->Invoke("SetNumber", 1), std::logic_error);  // needs an argument
}

TEST_F(Timing, RoutinesWaitOnFramesGameTimeAndConditions) {
    auto* w = CreateObject("W")->AddComponent<Waiting>();
    w->StartRoutine(w->Run());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    world.Frame(1 / 60.f);
    EXPECT_EQ(w->steps.back(), "frame");
    Time::timeScale = 0;
    RunFrames(world, 60);
    EXPECT_EQ(w->steps.back(), "frame");  // timed waits freeze while paused
    Time::timeScale = 1;
    // 31 frames are 0.517 s, enough for the 0.5 s wait only because the paused second did not
    // count.
    RunFrames(world, 31);
    EXPECT_EQ(w->steps.back(), "seconds");
    RunFrames(world, 5);
    EXPECT_EQ(w->steps.size(), 3u);
    // The condition is asked again as frames run, so setting the flag is enough to resume the
    // routine on the next one.
    w->flag = true;
    world.Frame(1 / 60.f);
    EXPECT_EQ(w->steps.back(), "until");
    EXPECT_EQ(world.Stats().runningRoutines, 0u);
}

TEST_F(Timing, RoutinesEndWithTheirObject) {
    auto* a = CreateObject("A")->AddComponent<Waiting>();
    auto* b = CreateObject("B")->AddComponent<Waiting>();
    a->StartRoutine(a->Run());
    b->StartRoutine(b->Run());
    // Both routines are still at their first wait, having noted only "begin", when one object is
    // switched off and the other destroyed.
    a->gameObject().SetActive(false);
    Destroy(&b->gameObject());
    RunFrames(world, 60);
    // Only a is read from here on, because b went with its object.
    EXPECT_EQ(a->steps.size(), 1u);
    EXPECT_EQ(world.Stats().runningRoutines, 0u);
    a->gameObject().SetActive(true);
    RunFrames(world, 60);
    EXPECT_EQ(a->steps.size(), 1u);  // a deactivated routine does not come back
}
