// Objects, hierarchy, active flags, components, callbacks and their order, Instantiate, Destroy.
#include <gtest/gtest.h>

#include "EngineTestScene.h"

using namespace engine;

// Builds small object trees in a new world for each test, acts on them, and steps frames by hand
// to see what happens at once and what waits. Recorder and Stepper behaviours report their
// callbacks through the global g_log, which the fixture points at its own log for the length of
// the test. Most order checks compare that log with an expected list, so a behaviour's tag has to
// be set before the callback that should carry it.
class Objects : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    CallLog log;
    World world;
};

TEST_F(Objects, HierarchyFindsChildrenInOrderAndSearchesDepthFirst) {
    GameObject* root = CreateObject("Root");
    GameObject* a = CreateObject("A", root);
    GameObject* b = CreateObject("B", root);
    GameObject* deep = CreateObject("Bone", CreateObject("Hips", a));
    // This second Bone lies one level higher than the one under Hips. Depth-first search still
    // returns the deeper one, because all of A is searched before B; a search level by level would
    // return this one.
    CreateObject("Bone", b);
    EXPECT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().GetChild(1), b);
    EXPECT_EQ(root->FindChild("B"), b);
    EXPECT_EQ(root->FindChild("Bone"), nullptr);       // direct children only
    EXPECT_EQ(root->FindDescendant("Bone"), deep);     // first in child order, depth first
    EXPECT_EQ(root->FindDescendant("Root"), nullptr);  // the root itself is not tested
    EXPECT_EQ(root->FindPath("A/Hips/Bone"), deep);
    EXPECT_EQ(GameObject::Find("Hips"), deep->parent());
}

TEST_F(Objects, ActiveInHierarchyFollowsParentsAndDrivesEnableCallbacks) {
    GameObject* root = CreateObject("Root");
    GameObject* child = CreateObject("Child", root);
    auto* r = child->AddComponent<Recorder>();
    root->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    root->SetActive(true);
    // Switching the root back on repeats OnEnable but not Awake, which runs once in a behaviour's
    // life.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
    // Disabling only the component gives the same callback while its object stays active.
    r->SetEnabled(false);
    EXPECT_EQ(log.lines.back(), "r.OnDisable");
}

TEST_F(Objects, AwakeWaitsForActivationAndStartWaitsForTheFirstFrame) {
    GameObject* hidden = CreateObject("Hidden");
    hidden->SetActive(false);
    auto* r = hidden->AddComponent<Recorder>();
    EXPECT_TRUE(log.lines.empty());
    hidden->SetActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Frame(1 / 60.f);
    EXPECT_EQ(log.lines.back(), "r.Start");
    world.Frame(1 / 60.f);
    EXPECT_EQ(log.Count("r.Start"), 1);
    (void)r;
}

TEST_F(Objects, ComponentAddedAtRunTimeStartsAfterTheCreatorSetItsFields) {
    GameObject* go = CreateObject("Panel");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(log.Has("r.Awake"));  // at once
    // Awake has already run by now, but Start waits for the frame. fieldSeenInStart is -1 until
    // Start copies this field, so reading 7 shows both that Start ran and that it ran after this
    // assignment.
    r->fieldSetByCreator = 7;
    world.Frame(1 / 60.f);
    EXPECT_EQ(r->fieldSeenInStart, 7);
}

TEST_F(Objects, SceneBuildRunsEveryAwakeBeforeAnyStartInCreationOrder) {
    World::RegisterScene("OrderScene", [] {
        auto* first = CreateObject("First")->AddComponent<Recorder>();
        // The tag is set after AddComponent, yet the log below shows first.Awake rather than
        // r.Awake: during a scene build, Awake is held back until the builder returns. Outside
        // one, on an active object, it runs inside AddComponent.
        first->tag = "first";
        auto* second = CreateObject("Second")->AddComponent<Recorder>();
        second->tag = "second";
        EXPECT_TRUE(g_log->lines.empty());  // nothing is woken while the scene is being built
    });
    world.LoadSceneNow("OrderScene");
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    world.Frame(1 / 60.f);
    // Entries 0 to 3 are the Awake and OnEnable pairs checked above, so the two Starts come next,
    // in creation order.
    EXPECT_EQ(log.IndexOf("first.Start"), 4);
    EXPECT_EQ(log.IndexOf("second.Start"), 5);
}

TEST_F(Objects, InstantiateCopiesTheSubtreeAndRemapsReferencesInsideIt) {
    GameObject* outside = CreateObject("Outside");
    GameObject* tmpl = world.CreateTemplate("Segment");
    GameObject* display = CreateObject("Display", tmpl);
    auto* inner = tmpl->AddComponent<Recorder>();
    inner->target = display;  // points inside the template
    auto* outer = display->AddComponent<Recorder>();
    outer->target = outside;  // points outside
    outer->tag = "display";
    EXPECT_TRUE(log.lines.empty());  // templates are never active

    GameObject* copy = Instantiate(*tmpl, Vec3{0, 0, 40}, Quat::Identity());
    // Only the root of the copy gets the suffix; children keep their names, so lookups such as
    // FindChild("Display") work in copies too.
    EXPECT_EQ(copy->name, "Segment(Clone)");
    EXPECT_EQ(copy->FindChild("Display")->name, "Display");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(log.Has("r.Awake"));  // callbacks run inside the call
    auto* copiedInner = copy->GetComponent<Recorder>();
    // A reference to an object inside the template is redirected to its counterpart in the copy,
    // while one pointing outside, like the display's below, keeps its target.
    EXPECT_EQ(copiedInner->target.get(), copy->FindChild("Display"));
    EXPECT_NE(copiedInner->target.get(), display);
    EXPECT_EQ(copy->FindChild("Display")->GetComponent<Recorder>()->target.get(), outside);
    EXPECT_FLOAT_EQ(copy->transform().position().z, 40);
    // The template stays as it was.
    EXPECT_EQ(inner->target.get(), display);
}

TEST_F(Objects, DestroyLeavesTheHierarchyAtOnceAndFreesAtTheEndOfTheFrame) {
    GameObject* parent = CreateObject("Parent");
    GameObject* child = CreateObject("Child", parent);
    child->AddComponent<Recorder>();
    Ref<GameObject> ref = child;
    world.Frame(1 / 60.f);
    Destroy(child);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_FALSE(ref);  // reads as gone through every reference at once
    // The object is already out of the tree, but its last callbacks wait for the coming frame.
    EXPECT_FALSE(log.Has("r.OnDestroy"));
    world.Frame(1 / 60.f);
    EXPECT_TRUE(log.Has("r.OnDisable"));
    EXPECT_TRUE(log.Has("r.OnDestroy"));
    // Using a dead reference throws instead of touching freed memory, so testing it first, as
    // above, is the way to ask whether the object still exists.
    EXPECT_THROW(ref->SetActive(true), std::logic_error);
}

TEST_F(Objects, DelayedDestroyWaitsForGameTime) {
    GameObject* go = CreateObject("Notice");
    Ref<GameObject> ref = go;
    Destroy(go, 0.3f);
    RunFrames(world, 17);  // 0.283 s
    EXPECT_TRUE(ref);
    // Two more frames make 19/60 = 0.317 s, past the 0.3 s delay. Frame 18 would land on 0.3
    // itself, where float rounding decides, so it isn't checked.
    RunFrames(world, 2);
    EXPECT_FALSE(ref);
}

TEST_F(Objects, ScenesReplaceEverythingButSurvivors) {
    World::RegisterScene("Loading", [] {
        CreateObject("Pool")->DontDestroyOnLoad();
        CreateObject("LoadingBar");
    });
    World::RegisterScene("Main", [] { CreateObject("Menu"); });
    // LoadSceneNow replaces the scene inside the call, whereas LoadScene below only requests the
    // change.
    world.LoadSceneNow("Loading");
    world.LoadScene("Main");
    EXPECT_NE(GameObject::Find("LoadingBar"), nullptr);  // replaced only at the end of the frame
    world.Frame(1 / 60.f);
    EXPECT_EQ(GameObject::Find("LoadingBar"), nullptr);
    EXPECT_NE(GameObject::Find("Pool"), nullptr);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(world.sceneName(), "Main");
    // An unregistered name throws at the request itself, not later when the frame ends.
    EXPECT_THROW(world.LoadScene("Nowhere"), std::logic_error);
}

TEST_F(Objects, MessagesReachEveryReceiverAndAnUnknownNameFailsLoudly) {
    GameObject* go = CreateObject("Box");
    go->AddComponent<Recorder>()->tag = "a";
    go->AddComponent<Recorder>()->tag = "b";
    go->SendMessage("SetNumber", 3);
    EXPECT_TRUE(log.Has("a.SetNumber 3"));
    EXPECT_TRUE(log.Has("b.SetNumber 3"));
    go->SendMessage("SetName", std::string("EN"));
    EXPECT_TRUE(log.Has("a.SetName EN"));
    EXPECT_THROW(go->SendMessage("NoSuchMethod"), std::logic_error);
    // An argument of the wrong type throws too; it is neither converted nor dropped.
    EXPECT_THROW(go->SendMessage("SetNumber", std::string("x")), std::logic_error);
}

namespace {
// A table that binds one name twice, as a slip in a header would.
class TwiceBound : public engine::BehaviourT<TwiceBound> {
public:
    void Ping() {}
    KD_CALLABLE_TABLE(TwiceBound) {
        KD_BIND(Ping);
        KD_BIND(Ping);
    }
};
}  // namespace

TEST_F(Objects, ANameBoundTwiceInOneTableFailsLoudly) {
    GameObject* go = CreateObject("Box");
    go->AddComponent<TwiceBound>();
    try {
        // The duplicate is reported when a message is sent; the AddComponent above is outside the
        // try and must succeed.
        go->SendMessage("Ping");
        FAIL() << "a table with a duplicate entry was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("TwiceBound binds 'Ping' twice"), std::string::npos) << e.what();
    }
}

TEST_F(Objects, TransformsComposeThroughParents) {
    GameObject* parent = CreateObject("Parent");
    parent->transform().SetLocalPosition({0, 0, 10});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = CreateObject("Child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its position: x is 0 + 2 * 1 = 2 and z is 10 + 2 * 0 = 10.
    EXPECT_FLOAT_EQ(child->transform().position().x, 2);
    EXPECT_FLOAT_EQ(child->transform().position().z, 10);
    Vec3 local = child->transform().InverseTransformPoint({4, 0, 10});
    EXPECT_NEAR(local.x, 1.0f, 1e-5);  // (4 - 2) / scale 2
    child->SetParent(nullptr);         // keeps the world placement
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 2);
    // With no parent left to supply the scale of 2, the child takes it over as its own, just as
    // its local x becomes the world x.
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 2);
    // Euler angles read back in [0, 360) and an identity rotation reads as 0.
    EXPECT_EQ(child->transform().eulerAngles(), (Vec3{0, 0, 0}));
    child->transform().SetEulerAngles({0, -90, 0});
    EXPECT_NEAR(child->transform().eulerAngles().y, 270, 1e-3);
}

namespace {
class Stepper : public engine::BehaviourT<Stepper> {
public:
    std::string tag;
    void FixedUpdate() override { g_log->Add(tag + ".Fixed"); }
    void Update() override { g_log->Add(tag + ".Update"); }
    void LateUpdate() override { g_log->Add(tag + ".Late"); }
};
}  // namespace

// The per-step callbacks keep creation order, however late a pooled behaviour starts and
// whatever has been freed in between.
TEST_F(Objects, StepCallbacksRunInCreationOrderWhateverOrderTheBehavioursStartedIn) {
    std::vector<GameObject*> made;
    for (const char* tag : {"a", "b", "c", "d"}) {
        GameObject* go = CreateObject(tag);
        go->AddComponent<Stepper>()->tag = tag;
        made.push_back(go);
    }
    // Switched off before any frame has run, so b and d start in the first frame, c in the second,
    // and a together with the new e in the third. Callbacks must nevertheless come as a, c, d, e,
    // with b destroyed.
    made[0]->SetActive(false);  // pooled: starts last
    made[2]->SetActive(false);
    RunFrames(world, 1);
    made[2]->SetActive(true);
    RunFrames(world, 1);
    made[0]->SetActive(true);
    Destroy(made[1]);
    GameObject* e = CreateObject("e");
    e->AddComponent<Stepper>()->tag = "e";
    RunFrames(world, 1);
    // Drops the lines of the set-up frames, so that the comparison covers exactly one frame.
    log.lines.clear();
    RunFrames(world, 1, 0.02f);  // one fixed step
    std::vector<std::string> expected;
    // Each step finishes for all four behaviours before the next begins, giving 3 * 4 = 12 lines.
    for (const char* step : {".Fixed", ".Update", ".Late"})
        for (const char* tag : {"a", "c", "d", "e"})
            expected.push_back(tag + std::string(step));
    EXPECT_EQ(log.lines, expected);
    // Disabling one from the middle of the order must not make the pass skip d, which follows it.
    made[2]->GetComponent<Stepper>()->SetEnabled(false);
    log.lines.clear();
    RunFrames(world, 1);
    EXPECT_FALSE(log.Has("c.Update"));
    EXPECT_TRUE(log.Has("d.Update"));
}
