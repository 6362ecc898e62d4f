// Rays and sphere overlaps: exact hit points and normals, distance limits, layer masks, triggers,
// moved and rescaled colliders, switched-off and destroyed ones, bad input.
#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"
#include "platform/engine/LogCapture.h"

using engine::GameObject;
using engine::Vec3;
using physics::QueryTriggers;
using physics::RaycastHit;

namespace {
constexpr float kFar = std::numeric_limits<float>::infinity();
}

class Queries : public PhysicsTest {
protected:
    // A room: ground (top at y 0.5), ceiling (bottom at 4.5) and a wall (face at x 2.5).
    void SetUp() override {
        Ground();
        Box("Ceiling", {0, 5, 0}, {20, 1, 20});
        Box("Wall", {3, 2, 0}, {1, 3, 20});
    }
};

struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    const char* hits;  // null: nothing
    Vec3 point, normal;
};

TEST_F(Queries, RaysEnterTheNearestSurface) {
    const RayCase cases[] = {
        {"down", {0, 2, 0}, {0, -1, 0}, kFar, "Ground", {0, 0.5f, 0}, {0, 1, 0}},
        {"up", {0, 2, 0}, {0, 1, 0}, kFar, "Ceiling", {0, 4.5f, 0}, {0, -1, 0}},
        {"sideways", {0, 2, 0}, {1, 0, 0}, kFar, "Wall", {2.5f, 2, 0}, {-1, 0, 0}},
        {"diagonal", {0, 2, 0}, {1, -1, 0}, kFar, "Ground", {1.5f, 0.5f, 0}, {0, 1, 0}},
        {"not of unit length", {0, 2, 0}, {0, -7, 0}, kFar, "Ground", {0, 0.5f, 0}, {0, 1, 0}},
        {"exactly as long as needed", {0, 2, 0}, {0, -1, 0}, 1.5f, "Ground", {0, 0.5f, 0}, {0, 1, 0}},
        {"too short", {0, 2, 0}, {0, -1, 0}, 1.49f, nullptr, {}, {}},
        {"from far above",
         {0.25f, 5000, 0.75f},
         {0, -1, 0},
         kFar,
         "Ceiling",
         {0.25f, 5.5f, 0.75f},
         {0, 1, 0}},
        {"starting inside a box ignores it", {0, 0, 0}, {0, -1, 0}, kFar, nullptr, {}, {}},
        {"starting inside, out of the far side",
         {0, 0.4f, 0},
         {0, 1, 0},
         kFar,
         "Ceiling",
         {0, 4.5f, 0},
         {0, -1, 0}},
        {"away from everything", {0, 2, 0}, {-1, 0, 0}, kFar, nullptr, {}, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = physics.Raycast(c.origin, c.direction, hit, c.maxDistance);
        ASSERT_EQ(found, c.hits != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->name, c.hits);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<physics::BoxCollider>());
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.point.z, 1e-3f);
        EXPECT_NEAR(Dot(hit.normal, c.normal), 1.0f, 1e-4f);
        EXPECT_NEAR(hit.distance, Distance(c.origin, hit.point), 1e-3f);
    }
}

TEST_F(Queries, RaysHonourLayerMasksAndSkipTriggersUnlessAsked) {
    engine::Layers::Define(8, "Trel-Terrain");
    engine::Layers::Define(9, "Trel-Barrier");
    GameObject::Find("Ground")->layer = engine::Layers::NameToLayer("Trel-Terrain");
    GameObject* coin = Trigger("Coin", {0, 1.5f, 0});
    GameObject* barrier = Box("Barrier", {0, 3, 0});
    barrier->layer = engine::Layers::NameToLayer("Trel-Barrier");

    RaycastHit hit;
    ASSERT_TRUE(RayDown({0, 2.2f, 0}, hit));
    EXPECT_EQ(hit.gameObject->name, "Ground");  // through the coin
    ASSERT_TRUE(
        physics.Raycast({0, 2.2f, 0}, {0, -1, 0}, hit, kFar, physics::kAllLayers, QueryTriggers::collide));
    EXPECT_EQ(hit.gameObject, coin);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);

    // Up from the ground: the barrier, unless only terrain is asked for.
    ASSERT_TRUE(physics.Raycast({0, 0.6f, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject, barrier);
    const std::uint32_t terrainOnly = engine::Layers::Mask({"Trel-Terrain"});
    EXPECT_FALSE(physics.Raycast({0, 0.6f, 0}, {0, 1, 0}, hit, kFar, terrainOnly));
    const std::uint32_t defaultOnly = 1u << 0;
    ASSERT_TRUE(physics.Raycast({0, 0.6f, 0}, {0, 1, 0}, hit, kFar, defaultOnly));
    EXPECT_EQ(hit.gameObject->name, "Ceiling");
}

TEST_F(Queries, AMovedStaticColliderIsFoundAtItsNewPlace) {
    // A segment moves towards the hero by writes to its root, as the track does every frame.
    GameObject* segment = world.CreateObject("Segment");
    GameObject* block = Box("Block", {0, 2, 0}, {1, 1, 1}, segment);
    Steps(1);
    const std::int64_t shapes = physics.Stats().shapesBuilt;
    RaycastHit hit;
    ASSERT_TRUE(RayDown({0, 4, 0}, hit));
    ASSERT_EQ(hit.gameObject, block);

    segment->transform().SetPosition({0, 1, -8});
    segment->transform().SetEulerAngles({0, 0, 90});  // the block now sits at (-2, 1, -8)
    // Right after the write, before any step, and again after one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before the step" : "after the step");
        ASSERT_TRUE(RayDown({-2, 4, -8}, hit));
        EXPECT_EQ(hit.gameObject, block);
        EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
        ASSERT_TRUE(RayDown({0, 4, 0}, hit));
        EXPECT_EQ(hit.gameObject->name, "Ground");
        Steps(1);
    }
    EXPECT_EQ(physics.Stats().shapesBuilt, shapes);  // moving re-makes no shape
}

TEST_F(Queries, AScaleChangeResizesTheShape) {
    // A static block and the hero's collider, whose height is halved for a roll.
    GameObject* block = Box("Block", {-5, 2, 0}, {1, 2, 1});
    GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetPosition({5, 0.5f, 0});
    Body(hero, false)->isKinematic = true;
    GameObject* myCollider = Box("myCollider", {0, 1, 0}, {1, 2, 1}, hero);
    Steps(1);
    const std::int64_t shapes = physics.Stats().shapesBuilt;
    RaycastHit hit;
    ASSERT_TRUE(RayDown({-5, 4.4f, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
    ASSERT_TRUE(RayDown({5, 4.4f, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    ASSERT_TRUE(physics.Raycast({5, 2, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, myCollider);

    block->transform().SetLocalScale({1, 2, 1});
    myCollider->transform().SetLocalScale({1, 0.5f, 1});
    myCollider->transform().SetLocalPosition({0, 0.5f, 0});
    Steps(1);
    // The block gets a new shape; the hero's box takes a size it has had before (the unit box
    // it was made with), whose shape was kept.
    EXPECT_EQ(physics.Stats().shapesBuilt, shapes + 1);
    ASSERT_TRUE(RayDown({-5, 4.4f, 0}, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);
    ASSERT_TRUE(RayDown({5, 4.4f, 0}, hit));
    EXPECT_EQ(hit.gameObject, myCollider);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    // The rolled hero leaves room above it: the ray that hit it passes over now.
    EXPECT_FALSE(physics.Raycast({5, 2, -5}, {0, 0, 1}, hit));
}

TEST_F(Queries, SphereOverlapIncludesTriggersAndHonoursTheMask) {
    engine::Layers::Define(9, "Trel-Barrier");
    GameObject* coin = Trigger("Coin", {0, 1.5f, 4});
    GameObject* barrier = Box("Barrier", {0, 1.5f, -4});
    barrier->layer = engine::Layers::NameToLayer("Trel-Barrier");
    // Turned 45 degrees: its bounding box reaches the sphere, the box itself does not.
    GameObject* turned = Box("Turned", {-3, 1.5f, 3});
    turned->transform().SetEulerAngles({0, 45, 0});

    auto names = [](const std::vector<physics::Collider*>& found) {
        std::vector<std::string> out;
        for (physics::Collider* c : found)
            out.push_back(c->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<physics::Collider*> found;
    // Reaches the coin and the barrier exactly. The turned box's bounding box reaches in too
    // (to 3.24), the box itself does not (its face is 3.74 away).
    physics.OverlapSphere({0, 1.5f, 0}, 3.5f, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Barrier", "Ceiling", "Coin", "Ground", "Wall"}));
    physics.OverlapSphere({0, 1.5f, 0}, 3.8f, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), turned->GetComponent<physics::BoxCollider>()), 1);
    physics.OverlapSphere({0, 1.5f, 0}, 3.5f, found, physics::kAllLayers, QueryTriggers::ignore);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Barrier", "Ceiling", "Ground", "Wall"}));
    physics.OverlapSphere({0, 1.5f, 0}, 15, found, engine::Layers::Mask({"Trel-Barrier"}));
    EXPECT_EQ(names(found), (std::vector<std::string>{"Barrier"}));
    EXPECT_EQ(physics::OverlapSphere({0, 1.5f, 0}, 3.49f, engine::Layers::Mask({"Trel-Barrier"})).size(), 0u);
    EXPECT_EQ(coin->GetComponent<physics::BoxCollider>()->isTrigger, true);
}

// Ways in which a collider is out of the simulation, for queries.
enum class Gone { disabledCollider, inactiveObject, inactiveParent, destroyedObject, template_ };

TEST_F(Queries, SwitchedOffDestroyedAndTemplateCollidersAreNotFound) {
    const Gone ways[] = {Gone::disabledCollider, Gone::inactiveObject, Gone::inactiveParent,
                         Gone::destroyedObject, Gone::template_};
    float x = -8;
    for (Gone way : ways) {
        SCOPED_TRACE(int(way));
        x += 3;
        GameObject* target;
        if (way == Gone::template_) {
            target = world.CreateTemplate("Pickup");
            target->transform().SetPosition({x, 2, 0});
            target->AddComponent<physics::BoxCollider>()->isTrigger = true;
        } else {
            target = Trigger("Pickup", {x, 2, 0}, Vec3::One(), world.CreateObject("Holder"));
        }
        Steps(1);
        switch (way) {
            case Gone::disabledCollider:
                target->GetComponent<physics::BoxCollider>()->SetEnabled(false);
                break;
            case Gone::inactiveObject:
                target->SetActive(false);
                break;
            case Gone::inactiveParent:
                target->parent()->SetActive(false);
                break;
            case Gone::destroyedObject:
                engine::Destroy(target);
                break;  // freed only at the frame's end
            case Gone::template_:
                break;
        }
        RaycastHit hit;
        ASSERT_TRUE(
            physics.Raycast({x, 4, 0}, {0, -1, 0}, hit, kFar, physics::kAllLayers, QueryTriggers::collide));
        EXPECT_EQ(hit.gameObject->name, "Ground");
        std::vector<physics::Collider*> found;
        physics.OverlapSphere({x, 2, 0}, 0.1f, found);
        EXPECT_TRUE(found.empty());
    }
    // A copy of the template takes part.
    GameObject* copy = world.Instantiate(*world.templateRoot()->transform().GetChild(0));
    copy->transform().SetPosition({0, 2, 0});
    RaycastHit hit;
    ASSERT_TRUE(
        physics.Raycast({0, 2, -5}, {0, 0, 1}, hit, kFar, physics::kAllLayers, QueryTriggers::collide));
    EXPECT_EQ(hit.gameObject, copy);
}

// Queries one after another reuse the boxes of the last sync while nothing has moved; whatever
// a sync reads still shows in the very next query, moved or not.
TEST_F(Queries, EachQuerySeesWhatChangedSinceTheOneBefore) {
    struct Case {
        const char* name;
        bool startsAsTrigger, startsSwitchedOff;
        float rayX;  // from the box's centre; its side is at 0.5
        void (*change)(GameObject& target);
    };
    using physics::BoxCollider;
    const Case cases[] = {
        {"a wider box", false, false, 0.9f,
         [](GameObject& go) {
             go.GetComponent<BoxCollider>()->size = {2, 1, 1};
         }},
        {"a shifted centre", false, false, 0.9f,
         [](GameObject& go) {
             go.GetComponent<BoxCollider>()->center = {0.8f, 0, 0};
         }},
        {"a trigger made solid", true, false, 0,
         [](GameObject& go) { go.GetComponent<BoxCollider>()->isTrigger = false; }},
        {"a collider switched on", false, true, 0,
         [](GameObject& go) { go.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"a scaled parent", false, false, 0.9f,
         [](GameObject& go) {
             go.parent()->transform().SetLocalScale({2, 1, 1});
         }},
        {"a new parent", false, false, 0.9f,
         [](GameObject& go) { go.SetParent(go.parent()->FindChild("Shifted"), false); }},
    };
    float z = -9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 2.5f;
        GameObject* holder = world.CreateObject("Holder");
        holder->transform().SetLocalPosition({-6, 0, z});
        world.CreateObject("Shifted", holder)->transform().SetLocalPosition({0.8f, 0, 0});
        GameObject* target = Box("Target", {0, 2, 0}, Vec3::One(), holder);
        target->GetComponent<BoxCollider>()->isTrigger = c.startsAsTrigger;
        if (c.startsSwitchedOff) target->GetComponent<BoxCollider>()->SetEnabled(false);
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({-6 + c.rayX, 4, z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject->name, "Ground");
        c.change(*target);
        ASSERT_TRUE(physics.Raycast({-6 + c.rayX, 4, z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject, target);
    }
}

TEST_F(Queries, BoundsCoverTheTurnedAndScaledBox) {
    GameObject* box = Box("Box", {1, 2, 3}, {2, 1, 1});
    box->transform().SetLocalScale({1, 2, 1});
    box->transform().SetEulerAngles({0, 90, 0});
    const physics::Bounds b = box->GetComponent<physics::BoxCollider>()->bounds();
    EXPECT_NEAR(b.min.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(b.min.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 3.0f, 1e-4f);
    EXPECT_NEAR(b.min.z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 4.0f, 1e-4f);
    EXPECT_TRUE(b.Contains({1, 2.9f, 3.9f}));
    EXPECT_FALSE(b.Contains({1.6f, 2, 3}));
}

TEST_F(Queries, BadInputFindsNothingAndIsReportedOnce) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GameObject* lost = Box("Lost", {0, 2, 0});
    lost->transform().SetLocalPosition({nan, 2, 0});
    RaycastHit hit;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(physics.Raycast({0, 2, 0}, {0, 0, 0}, hit));
        EXPECT_FALSE(physics.Raycast({nan, 2, 0}, {0, -1, 0}, hit));
        EXPECT_FALSE(physics.Raycast({0, 2, 0}, {0, -1, 0}, hit, nan));
        std::vector<physics::Collider*> found;
        EXPECT_EQ(physics.OverlapSphere({0, 2, 0}, -1, found), 0);
        EXPECT_EQ(physics.OverlapSphere({0, 2, 0}, nan, found), 0);
        Steps(1);
    }
    // One line for the bad collider, one per kind of bad query, and a clean step after all.
    int lostLines = 0;
    for (const std::string& l : log.lines())
        lostLines += l.find("'Lost'") != std::string::npos;
    EXPECT_EQ(lostLines, 1);
    EXPECT_LE(log.lines().size(), 3u);
    lost->transform().SetLocalPosition({0, 2, 0});
    ASSERT_TRUE(RayDown({0, 4, 0}, hit));
    EXPECT_EQ(hit.gameObject, lost);  // back once its transform is sane
}
