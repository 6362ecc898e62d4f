// Rigid bodies: falling and resting, gravity and velocity settings, sleep, kinematic bodies and
// scripted moves, and bodies added or removed at run time.
#include <cmath>

#include "PhysicsTestScene.h"

using engine::GameObject;
using engine::Vec3;
using physics::RaycastHit;

using Simulation = PhysicsTest;

TEST_F(Simulation, BoxFallsAndComesToRestOnTheGround) {
    ContactRecorder* groundLog = Recorder(Ground());
    engine::GameObject* box = Box("Box", {0, 3, 0});
    physics::Rigidbody* body = Body(box);
    ContactRecorder* boxLog = Recorder(box);

    Seconds(2);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);  // half a unit above the ground's top
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(body->velocity().Length(), 0.05f);
    ASSERT_EQ(boxLog->Count("enter", "Ground"), 1);
    EXPECT_EQ(boxLog->Count("exit"), 0);
    const ContactEntry& enter = *boxLog->First("enter");
    ASSERT_FALSE(enter.points.empty());
    for (const engine::ContactPoint& p : enter.points) {
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
    }
    // The ground gets the same contact, seen from its side.
    ASSERT_EQ(groundLog->Count("enter", "Box"), 1);
    EXPECT_NEAR(groundLog->First("enter")->points.front().normal.y, -1.0f, 1e-3f);

    Seconds(3);  // at rest long enough to fall asleep
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(boxLog->Count("exit"), 0);  // a sleeping body keeps its contacts
}

TEST_F(Simulation, GravityAndVelocitySettings) {
    engine::GameObject* floating = Box("Floating", {0, 5, 0});
    physics::Rigidbody* body = Body(floating, false);
    Seconds(1);
    EXPECT_EQ(floating->transform().position(), (Vec3{0, 5, 0}));

    body->AddVelocityChange({0, 0, 2});
    body->AddVelocityChange({0, 0, 1});  // changes add up
    Seconds(0.5f);
    EXPECT_NEAR(floating->transform().position().z, 1.5f, 0.01f);
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-4f);
    EXPECT_EQ(body->angularVelocity(), Vec3{});

    body->SetVelocity({});
    body->useGravity = true;
    physics.SetGravity({0, -2, 0});
    Seconds(1);
    // Fifty steps of semi-implicit Euler: 2 * 0.02^2 * (50 * 51 / 2).
    EXPECT_NEAR(floating->transform().position().y, 5 - 1.02f, 0.01f);
}

TEST_F(Simulation, SleepingBodyStaysUntilWoken) {
    engine::GameObject* box = Box("Box", {0, 5, 0});
    physics::Rigidbody* body = Body(box);
    Seconds(0.2f);
    ASSERT_LT(body->velocity().y, -1.0f);

    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->velocity(), Vec3{});
    const float y = box->transform().position().y;
    Seconds(0.5f);
    EXPECT_EQ(box->transform().position().y, y);

    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Seconds(0.2f);
    EXPECT_LT(box->transform().position().y, y - 0.1f);

    // Moving a sleeping body by script wakes it where it was put.
    body->Sleep();
    box->transform().SetPosition({0, 8, 0});
    Seconds(0.2f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(box->transform().position().y, 7.9f);
}

// The hero is moved by writing its transform while it is dynamic without gravity, or kinematic.
struct ScriptedMove {
    const char* name;
    bool kinematic;
};
class ScriptedMoves : public PhysicsTest, public ::testing::WithParamInterface<ScriptedMove> {};

TEST_P(ScriptedMoves, BodyFollowsTransformWritesWithoutPullingBack) {
    Ground();
    engine::GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetPosition({0, 1.5f, 0});
    physics::Rigidbody* body = Body(hero, false);
    body->isKinematic = GetParam().kinematic;
    Box("myCollider", {0, 0, 0}, Vec3::One(), hero);
    Steps(2);

    for (int frame = 1; frame <= 30; ++frame) {
        const Vec3 written{0.1f * float(frame), 1.5f, 0.05f * float(frame)};
        hero->transform().SetPosition(written);
        world.Frame(0.02f);
        ASSERT_EQ(hero->transform().position(), written) << "frame " << frame;
    }
    EXPECT_EQ(body->velocity(), Vec3{});
    // The body is where the object is: a ray finds its collider there.
    RaycastHit hit;
    ASSERT_TRUE(RayDown({3, 5, 1.5f}, hit));
    EXPECT_EQ(hit.gameObject->name, "myCollider");
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ScriptedMoves,
                         ::testing::Values(ScriptedMove{"dynamicWithoutGravity", false},
                                           ScriptedMove{"kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Simulation, SwitchingKinematicStopsAndRestartsTheFall) {
    engine::GameObject* box = Box("Box", {0, 10, 0});
    physics::Rigidbody* body = Body(box);
    Seconds(0.5f);
    ASSERT_LT(body->velocity().y, -4.0f);

    body->isKinematic = true;  // gravity stays on, but a kinematic body does not fall
    Seconds(0.5f);
    const float held = box->transform().position().y;
    Seconds(0.5f);
    EXPECT_EQ(box->transform().position().y, held);
    EXPECT_EQ(body->velocity(), Vec3{});
    body->SetVelocity({0, 5, 0});  // ignored while kinematic
    EXPECT_EQ(body->velocity(), Vec3{});

    body->isKinematic = false;
    world.Frame(0.02f);
    // It starts again from rest, not with the speed it had before.
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-3f);
}

TEST_F(Simulation, FreezeRotationKeepsTheBodyUpright) {
    Ground();
    engine::GameObject* boxes[2];
    for (int i = 0; i < 2; ++i) {
        boxes[i] = Box(i == 0 ? "Free" : "Frozen", {i == 0 ? -5.0f : 5.0f, 2, 0});
        boxes[i]->transform().SetEulerAngles({0, 0, 30});
        Body(boxes[i])->freezeRotation = i == 1;
    }
    Seconds(3);
    // The free box lands on an edge and tips back onto a face; the frozen one keeps its angle.
    const float freeTilt = boxes[0]->transform().eulerAngles().z;
    EXPECT_TRUE(freeTilt < 1.0f || freeTilt > 359.0f) << freeTilt;
    EXPECT_NEAR(boxes[1]->transform().eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(Simulation, RigidbodiesAddedAndRemovedAtRunTime) {
    engine::GameObject* a = Box("A", {0, 5, 0});
    engine::GameObject* b = Box("B", {3, 5, 0});
    physics::Rigidbody* body = Body(a);
    Seconds(0.5f);
    EXPECT_LT(a->transform().position().y, 4.0f);
    EXPECT_EQ(b->transform().position().y, 5.0f);  // static

    // Removing the body leaves a static collider where the body was.
    engine::Destroy(body);
    const float stopped = a->transform().position().y;
    b->AddComponent<physics::Rigidbody>();
    Seconds(0.5f);
    EXPECT_EQ(a->transform().position().y, stopped);
    EXPECT_LT(b->transform().position().y, 4.0f);
    RaycastHit hit;
    ASSERT_TRUE(RayDown({0, 10, 0}, hit));
    EXPECT_EQ(hit.gameObject, a);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// A body rests on its colliders, wherever they sit under it: one box offset like the hero's
// collider, or two boxes side by side as one compound.
TEST_F(Simulation, BodiesRestOnTheirCollidersWhereverTheySit) {
    struct Layout {
        const char* name;
        std::vector<Vec3> boxes;  // local positions under the body
        float restingY;           // of the body's object
        int groundPairs;
    };
    const Layout layouts[] = {
        {"one box above the origin", {{0, 1, 0}}, 0.0f, 1},
        {"two boxes side by side", {{-1, 0.5f, 0}, {1, 0.5f, 0}}, 0.5f, 2},
    };
    Ground();
    float x = -5;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        GameObject* hero = world.CreateObject("Hero");
        hero->transform().SetPosition({x, 4, 0});
        Body(hero)->freezeRotation = true;
        for (Vec3 p : layout.boxes)
            Box("Part", p, Vec3::One(), hero);
        ContactRecorder* log = Recorder(hero);
        Seconds(2);
        EXPECT_NEAR(hero->transform().position().y, layout.restingY, 0.02f);
        EXPECT_NEAR(hero->transform().position().x, x, 1e-3f);
        EXPECT_EQ(log->Count("enter", "Ground"), layout.groundPairs);  // one per box, told to the body

        // The hero's roll: the box's height halves and it moves down; the body stays on the ground.
        GameObject* part = hero->transform().GetChild(0);
        part->transform().SetLocalScale({1, 0.5f, 1});
        part->transform().SetLocalPosition(layout.boxes[0] - Vec3{0, 0.25f, 0});
        Seconds(1);
        EXPECT_NEAR(hero->transform().position().y, layout.restingY, 0.02f);
        x += 10;
    }
}

TEST(PhysicsWorldSetUp, MadeAfterTheSceneItTakesTheSceneIn) {
    engine::World world;
    engine::GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<physics::BoxCollider>()->size = {20, 1, 20};
    engine::GameObject* box = world.CreateObject("Box");
    box->transform().SetPosition({0, 3, 0});
    box->AddComponent<physics::BoxCollider>();
    box->AddComponent<physics::Rigidbody>();
    world.Frame(0.02f);  // no physics yet: nothing moves
    EXPECT_EQ(physics::PhysicsWorld::Find(world), nullptr);

    physics::PhysicsWorld late(world);
    EXPECT_EQ(&physics::PhysicsWorld::Current(), &late);
    for (int i = 0; i < 100; ++i)
        world.Frame(0.02f);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
    EXPECT_THROW(physics::PhysicsWorld second(world), std::logic_error);  // one per engine world
}

TEST_F(Simulation, PreloadedHiddenCollidersTakePartOnceShown) {
    GameObject* pool = world.CreateObject("Pool");
    pool->SetActive(false);
    GameObject* piece = Box("Piece", {0, 2, 0}, {2, 1, 2}, pool);
    physics.Preload(*pool);
    EXPECT_EQ(physics.Stats().colliders, 1);
    EXPECT_EQ(physics.Stats().liveColliders, 0);
    physics::RaycastHit hit;
    EXPECT_FALSE(RayDown({0, 5, 0}, hit));

    pool->SetActive(true);
    const std::int64_t shapes = physics.Stats().shapesBuilt;
    ASSERT_TRUE(RayDown({0, 5, 0}, hit));
    EXPECT_EQ(hit.gameObject, piece);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    EXPECT_EQ(physics.Stats().shapesBuilt, shapes);  // its shape was made when it was preloaded
}
