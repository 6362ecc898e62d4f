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
    ContactRecorder* coinLogs[2] = {Recorder(Trigger("Coin1", {0, 1.5f, 3})),
                                    Recorder(Trigger("Coin2", {0, 1.5f, 6}))};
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
    for (ContactRecorder* coin : coinLogs)
        EXPECT_EQ(coin->Count("trigger", "myCollider"), 1);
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
            case SwitchOff::disableCollider:
                ground->GetComponent<physics::BoxCollider>()->SetEnabled(on);
                break;
            case SwitchOff::deactivateObject:
                ground->SetActive(on);
                break;
            case SwitchOff::deactivateParent:
                ground->parent()->SetActive(on);
                break;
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
        engine::Ref<ContactRecorder> coinLog = Recorder(coin);
        hero->transform().SetPosition({destroy ? 10.0f : 0.0f, 0, 2.5f});
        Steps(3);
        EXPECT_EQ(collector->collected, 1) << (destroy ? "destroyed" : "hidden");
        // Hidden or gone before its own turn.
        if (destroy)
            EXPECT_FALSE(coinLog);
        else
            EXPECT_EQ(coinLog->Count("trigger"), 0);
    }
}

// The track brings statics to the hero from far away; they must meet it on time whether they
// slide in step by step or are put there at once, and must leave it again.
TEST_F(Contacts, StaticsComingFromFarAwayMeetTheHero) {
    for (bool teleported : {false, true}) {
        SCOPED_TRACE(teleported ? "teleported" : "sliding");
        const float x = teleported ? 20.0f : 0.0f;
        GameObject* hero = world.CreateObject(teleported ? "HeroB" : "HeroA");
        hero->transform().SetPosition({x, 1, 0});
        Body(hero, false)->isKinematic = true;
        Box("myCollider", {0, 0, 0}, Vec3::One(), hero);
        ContactRecorder* heroLog = Recorder(hero);
        GameObject* segment = world.CreateObject("Segment");
        segment->transform().SetPosition({x, 0, 200});
        Trigger("Coin", {0, 1, 0}, Vec3::One(), segment);
        Steps(5);  // far away: the coin is left alone

        auto moveTo = [&](float z) {
            if (teleported) {
                segment->transform().SetPosition({x, 0, z});
                world.Frame(0.02f);
                return;
            }
            for (float at = segment->transform().position().z; std::fabs(at - z) > 1e-3f;) {
                at = engine::MoveTowards(at, z, 0.3f);
                segment->transform().SetPosition({x, 0, at});
                world.Frame(0.02f);
            }
        };
        moveTo(0);
        EXPECT_EQ(heroLog->Count("trigger", "Coin"), 1);
        moveTo(-200);  // past the hero and far behind
        moveTo(0);     // and back: the pair had ended, so it fires again
        EXPECT_EQ(heroLog->Count("trigger", "Coin"), 2);
    }
}

// Takes away the tile it lands on, as the bonus road's tiles do.
class TileBreaker : public engine::BehaviourT<TileBreaker> {
public:
    bool destroy = false;
    int enters = 0, exits = 0;
    void OnCollisionEnter(const engine::Collision& c) override {
        ++enters;
        if (destroy)
            engine::Destroy(c.gameObject);
        else
            c.gameObject->SetActive(false);
    }
    void OnCollisionExit(const engine::Collision&) override { ++exits; }
};

TEST_F(Contacts, EntersAndExitsPairUpWhenACallbackTakesTheOtherAway) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        const float x = destroy ? 10.0f : 0.0f;
        Box("Tile", {x, 0, 0}, {4, 1, 4});
        // Two boxes of the body land on the tile in the same step.
        GameObject* hero = world.CreateObject("Hero");
        hero->transform().SetPosition({x, 2, 0});
        Body(hero)->freezeRotation = true;
        Box("Left", {-0.6f, 0, 0}, Vec3::One(), hero);
        Box("Right", {0.6f, 0, 0}, Vec3::One(), hero);
        auto* breaker = hero->AddComponent<TileBreaker>();
        breaker->destroy = destroy;
        Seconds(1.5f);
        EXPECT_EQ(breaker->enters, 1);  // the second box's enter came after the tile had gone
        // A hidden tile ends the one contact that began; a destroyed one reports nothing more.
        EXPECT_EQ(breaker->exits, destroy ? 0 : 1);
        EXPECT_LT(hero->transform().position().y, 0.0f);  // and the body fell through
    }
}

TEST_F(Contacts, TriggersCarriedByABodyTouchOthersButNotTheirOwnBody) {
    GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetPosition({0, 1.5f, 0});
    Body(hero, false)->isKinematic = true;
    Box("myCollider", {0, 0, 0}, Vec3::One(), hero);
    Trigger("Sensor", {0, 0, 2.25f}, {1, 1, 4}, hero);  // reaches from inside the box to z = 4.25
    ContactRecorder* heroLog = Recorder(hero);
    // A coin and a barrier come down the track towards the hero.
    GameObject* segment = world.CreateObject("Segment");
    ContactRecorder* coinLog = Recorder(Trigger("Coin", {0, 1.5f, 10}, Vec3::One(), segment));
    ContactRecorder* barrierLog = Recorder(Box("Barrier", {0, 1.5f, 20}, Vec3::One(), segment));
    Steps(5);
    EXPECT_TRUE(heroLog->entries.empty());  // the sensor and the box are one body

    float coinAtFirstTouch = 0;
    for (int frame = 1; frame <= 130; ++frame) {  // the segment slides to z = -26
        segment->transform().SetPosition({0, 0, -0.2f * float(frame)});
        world.Frame(0.02f);
        if (coinAtFirstTouch == 0 && !heroLog->entries.empty()) coinAtFirstTouch = 10 - 0.2f * float(frame);
    }
    // Sensed as its near face reaches the sensor's tip, far ahead of the body's box.
    EXPECT_NEAR(coinAtFirstTouch, 4.75f, 0.21f);
    // The sensor reaches the coin first, then the box: the coin is told of both.
    EXPECT_EQ(heroLog->Count("trigger", "Coin"), 2);
    ASSERT_EQ(coinLog->entries.size(), 2u);
    EXPECT_EQ(coinLog->entries[0].other, "Sensor");
    EXPECT_EQ(coinLog->entries[1].other, "myCollider");
    // A solid barrier sets off the sensor; the kinematic box itself reports no solid contact.
    EXPECT_EQ(barrierLog->Count("trigger", "Sensor"), 1);
    EXPECT_EQ(heroLog->Count("trigger", "Barrier"), 1);
    EXPECT_EQ(heroLog->Count("enter"), 0);
}

// The hero rolls under a barrier: its collider's height halves and the body's shape must follow.
TEST_F(Contacts, ARolledHeroPassesUnderWhatItWouldHit) {
    for (bool rolled : {false, true}) {
        SCOPED_TRACE(rolled ? "rolled" : "standing");
        const float x = rolled ? 5.0f : -5.0f;
        Ground();
        Box("Barrier", {x, 2.25f, 4}, {2, 1, 1});  // from 1.75 up
        GameObject* hero = world.CreateObject("Hero");
        hero->transform().SetPosition({x, 0.5f, 0});
        physics::Rigidbody* body = Body(hero, false);
        body->freezeRotation = true;
        GameObject* myCollider = Box("myCollider", {0, 1, 0}, {1, 2, 1}, hero);  // 0.5 to 2.5
        ContactRecorder* log = Recorder(hero);
        Steps(2);
        if (rolled) {
            myCollider->transform().SetLocalScale({1, 0.5f, 1});  // 0.5 to 1.5
            myCollider->transform().SetLocalPosition({0, 0.5f, 0});
        }
        body->SetVelocity({0, 0, 4});
        Seconds(2);
        EXPECT_EQ(log->Count("enter", "Barrier"), rolled ? 0 : 1);
        if (rolled)
            EXPECT_GT(hero->transform().position().z, 6.0f);
        else
            EXPECT_LT(hero->transform().position().z, 3.0f);
    }
}

// More boxes touching at once than the physics keeps contact state for in advance: every one
// still lands on its own block and stays on it.
TEST_F(Contacts, MorePairsTouchingAtOnceThanArePooledAllLandAndRest) {
    constexpr int kPairs = 300;
    std::vector<engine::Ref<ContactRecorder>> logs;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < kPairs; ++i) {
        const float x = 3.0f * float(i);
        Box("Block" + std::to_string(i), {x, 0, 0}, {2, 1, 2});
        GameObject* box = Box("Box" + std::to_string(i), {x, 1.2f, 0});
        Body(box);
        logs.push_back(Recorder(box));
        boxes.push_back(box);
    }
    Seconds(1.0f);
    for (int i = 0; i < kPairs; ++i) {
        EXPECT_EQ(logs[std::size_t(i)]->Count("enter", "Block" + std::to_string(i)), 1) << i;
        EXPECT_NEAR(boxes[std::size_t(i)]->transform().position().y, 1.0f, 0.05f) << i;
    }
}
