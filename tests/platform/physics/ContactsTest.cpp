// Contact and trigger callbacks: which side of the mover the points are on, both objects told,
// triggers for bodies moved by transform writes, switched-off colliders, callbacks that switch
// off what they touch.
#include "PhysicsTestScene.h"

using engine::GameObject;
using engine::Vec3;

using Contacts = PhysicsTest;

TEST_F(Contacts, HittingAWallFromTheFrontGivesPointsOnTheMoversFront) {
    // The hero's layout: the body on the root, the collider on the child "myCollider". The root is
    // turned a quarter to the right, so its front (local +z) faces world +x, towards the wall.
    GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetEulerAngles({0, 90, 0});
    physics::Rigidbody* body = Body(hero, false);
    body->freezeRotation = true;
    GameObject* myCollider = Box("myCollider", {0, 0, 0}, {1, 2, 1}, hero);
    ContactRecorder* heroLog = Recorder(hero);
    ContactRecorder* childLog = Recorder(myCollider);
    ContactRecorder* wallLog = Recorder(Box("Wall", {3, 0, 0}, {1, 4, 4}));

    body->SetVelocity({4, 0, 0});
    Seconds(1);
    ASSERT_EQ(heroLog->Count("enter", "Wall"), 1);
    const ContactEntry& enter = *heroLog->First("enter");
    ASSERT_FALSE(enter.points.empty());
    for (const engine::ContactPoint& p : enter.points) {
        const Vec3 local = myCollider->transform().InverseTransformPoint(p.point);
        EXPECT_GT(local.z, 0.4f);  // on the front face (local z = 0.5)
        EXPECT_LE(std::fabs(local.x), 0.51f);
        EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f);  // from the wall towards the hero
    }
    // Both of the hero's objects are told; the wall names the body's object as the other one.
    EXPECT_EQ(childLog->Count("enter", "Wall"), 1);
    ASSERT_EQ(wallLog->Count("enter", "Hero"), 1);
    EXPECT_NEAR(wallLog->First("enter")->points.front().normal.x, 1.0f, 1e-3f);
    EXPECT_EQ(heroLog->Count("exit"), 0);

    body->SetVelocity({-4, 0, 0});
    Seconds(0.5f);
    EXPECT_EQ(heroLog->Count("exit", "Wall"), 1);
    EXPECT_EQ(wallLog->Count("exit", "Hero"), 1);
    EXPECT_EQ(heroLog->Count("enter"), 1);
}

// Coins are static triggers on the track; the hero passes through them dynamic (running) or
// kinematic (flying), moved by writing its transform.
struct Mover {
    const char* name;
    bool kinematic;
};
class TriggerSweep : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(TriggerSweep, TriggersFireOnBothSidesForABodyMovedByTransformWrites) {
    ContactRecorder* groundLog = Recorder(Ground());
    ContactRecorder* coinLogs[2] = {Recorder(Trigger("Coin1", {0, 1.5f, 3})), Recorder(Trigger("Coin2", {0, 1.5f, 6}))};
    ContactRecorder* sunkLog = Recorder(Trigger("Sunk", {5, 0, 0}));  // a trigger inside the ground
    GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetPosition({0, 1.5f, 0});
    physics::Rigidbody* body = Body(hero, false);
    body->isKinematic = GetParam().kinematic;
    Box("myCollider", {0, 0, 0}, Vec3::One(), hero);
    ContactRecorder* heroLog = Recorder(hero);

    for (int frame = 1; frame <= 40; ++frame) {  // to z = 8, through both coins
        hero->transform().SetPosition({0, 1.5f, 0.2f * float(frame)});
        world.Frame(0.02f);
    }
    EXPECT_EQ(heroLog->Count("trigger", "Coin1"), 1);
    EXPECT_EQ(heroLog->Count("trigger", "Coin2"), 1);
    for (ContactRecorder* coin : coinLogs) EXPECT_EQ(coin->Count("trigger", "myCollider"), 1);
    // Static with static is never a pair.
    EXPECT_EQ(groundLog->Count("trigger"), 0);
    EXPECT_EQ(sunkLog->Count("trigger"), 0);

    // Leaving a trigger is silent; coming back sets it off again.
    hero->transform().SetPosition({0, 1.5f, 3});
    world.Frame(0.02f);
    EXPECT_EQ(heroLog->Count("trigger", "Coin1"), 2);
    EXPECT_EQ(heroLog->Count("enter"), 0);  // no solid contacts: the hero floats above the ground
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerSweep,
                         ::testing::Values(Mover{"dynamic", false}, Mover{"kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, KinematicBodiesReportNoSolidContactsWithStatics) {
    ContactRecorder* groundLog = Recorder(Ground());
    GameObject* hero = Box("Hero", {0, 0.8f, 0});  // sunk into the ground
    physics::Rigidbody* body = Body(hero);
    body->isKinematic = true;
    ContactRecorder* heroLog = Recorder(hero);
    GameObject* crate = Box("Crate", {0, 2.5f, 0});
    Body(crate);
    Seconds(1);
    EXPECT_EQ(heroLog->Count("enter", "Ground"), 0);
    EXPECT_EQ(groundLog->Count("enter", "Hero"), 0);
    // A dynamic body landing on the kinematic one is a contact for both.
    EXPECT_EQ(heroLog->Count("enter", "Crate"), 1);
    EXPECT_NEAR(crate->transform().position().y, 1.8f, 0.02f);  // on the hero's top at 1.3
}

// Ways of taking a collider out of the simulation.
enum class SwitchOff { disableCollider, deactivateObject, deactivateParent };
class SwitchedOffGround : public PhysicsTest, public ::testing::WithParamInterface<SwitchOff> {
protected:
    static void Apply(GameObject* ground, bool on) {
        switch (GetParam()) {
            case SwitchOff::disableCollider: ground->GetComponent<physics::BoxCollider>()->SetEnabled(on); break;
            case SwitchOff::deactivateObject: ground->SetActive(on); break;
            case SwitchOff::deactivateParent: ground->parent()->SetActive(on); break;
        }
    }
};

TEST_P(SwitchedOffGround, EndsItsContactsAndLetsBodiesThrough) {
    GameObject* segment = world.CreateObject("Segment");
    GameObject* ground = Box("Ground", {0, 0, 0}, {20, 1, 20}, segment);
    GameObject* box = Box("Box", {0, 2, 0});
    Body(box);
    ContactRecorder* boxLog = Recorder(box);
    Seconds(1);
    ASSERT_EQ(boxLog->Count("enter", "Ground"), 1);

    Apply(ground, false);
    Seconds(1);
    EXPECT_EQ(boxLog->Count("exit", "Ground"), 1);
    EXPECT_LT(box->transform().position().y, -1.0f);  // fell through where the ground was
    EXPECT_EQ(physics.Stats().liveColliders, 1);

    // Back on while the box is below it: the box is under the ground, not in it.
    Apply(ground, true);
    Seconds(0.2f);
    EXPECT_EQ(boxLog->Count("enter", "Ground"), 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, SwitchedOffGround,
                         ::testing::Values(SwitchOff::disableCollider, SwitchOff::deactivateObject,
                                           SwitchOff::deactivateParent));

// Picks up what it touches: a pickup is hidden or destroyed in the first callback.
class Collector : public engine::BehaviourT<Collector> {
public:
    bool destroy = false;
    int collected = 0;
    void OnTriggerEnter(engine::Component& other) override {
        ++collected;
        if (destroy)
            engine::Destroy(&other.gameObject());
        else
            other.gameObject().SetActive(false);
    }
};

TEST_F(Contacts, ATriggerSwitchedOffByACallbackFiresNoMore) {
    for (bool destroy : {false, true}) {
        // Two boxes of the hero enter the same coin in the same step.
        GameObject* hero = world.CreateObject(destroy ? "HeroB" : "HeroA");
        hero->transform().SetPosition({destroy ? 10.0f : 0.0f, 0, 0});
        Body(hero, false)->isKinematic = true;
        Box("Left", {-0.3f, 0, 0}, Vec3::One(), hero);
        Box("Right", {0.3f, 0, 0}, Vec3::One(), hero);
        auto* collector = hero->AddComponent<Collector>();
        collector->destroy = destroy;
        GameObject* coin = Trigger("Coin", {destroy ? 10.0f : 0.0f, 0, 3});
        ContactRecorder* coinLog = Recorder(coin);
        hero->transform().SetPosition({destroy ? 10.0f : 0.0f, 0, 2.5f});
        Steps(3);
        EXPECT_EQ(collector->collected, 1) << (destroy ? "destroyed" : "hidden");
        EXPECT_EQ(coinLog->Count("trigger"), 0);  // hidden or gone before its own turn
    }
}
