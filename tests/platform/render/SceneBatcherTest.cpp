// Order and grouping of scene items: what ends up in which draw call, in which order, with
// which per-instance data.
#include "platform/render/SceneBatcher.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/render/NullRenderer.h"

namespace render {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

constexpr float kNoFog = std::numeric_limits<float>::infinity();

class SceneBatcherTest : public ::testing::Test {
protected:
    DrawItem Item(const Material& material, float z, const Mesh* mesh = nullptr) {
        DrawItem item;
        item.mesh = mesh ? mesh : box.get();
        item.material = &material;
        item.world = Mat4::Translation({0, 0, z});
        return item;
    }
    // The z of each instance, in drawing order.
    std::vector<float> InstanceDepths() const {
        std::vector<float> z;
        for (const SceneInstance& instance : batcher.instances())
            z.push_back(instance.world[14]);
        return z;
    }

    NullRenderer renderer;
    std::unique_ptr<Mesh> box = renderer.CreateMesh(MeshData::Box({1, 1, 1}));
    std::unique_ptr<Mesh> cylinder = renderer.CreateMesh(MeshData::Cylinder(1, 1, 6));
    Camera camera;  // at the origin, looking down -Z
    SceneBatcher batcher;
};

TEST_F(SceneBatcherTest, OpaqueGroupsGoBySortKeyThenNearToFar) {
    Material a, b, c, sky;
    std::vector<DrawItem> items = {Item(a, -1), Item(b, -2), Item(a, -3),
                                   Item(c, -4), Item(b, -5), Item(sky, -50)};
    items[5].sortKey = -1;  // drawn first whatever its place in the list
    batcher.Build(camera, items, kNoFog);
    auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].material, &sky);
    EXPECT_EQ(batches[1].material, &a);
    EXPECT_EQ(batches[1].instanceCount, 2u);
    EXPECT_EQ(batches[2].material, &b);
    EXPECT_EQ(batches[3].material, &c);
    EXPECT_EQ(InstanceDepths(), (std::vector<float>{-50, -1, -3, -2, -5, -4}));
}

TEST_F(SceneBatcherTest, OpaqueItemsSubmittedFarFirstAreDrawnNearFirst) {
    // A road handed over from its far end, with buildings between its pieces.
    Material road, building;
    std::vector<DrawItem> items = {Item(road, -40), Item(road, -20), Item(building, -30),
                                   Item(road, -5),  Item(road, -10), Item(building, -10)};
    items[5].world = Mat4::Translation({3, 0, -10});
    batcher.Build(camera, items, kNoFog);
    auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].material, &road);  // its nearest piece is nearer than any building
    EXPECT_EQ(batches[1].material, &building);
    EXPECT_EQ(InstanceDepths(), (std::vector<float>{-5, -10, -20, -40, -10, -30}));
}

TEST_F(SceneBatcherTest, TransparentItemsGoLastFromFarToNear) {
    Material glass, smoke, solid;
    glass.transparent = smoke.transparent = true;
    // Submitted near to far, and before the opaque item.
    std::vector<DrawItem> items = {Item(glass, -2), Item(glass, -4),  Item(smoke, -6),
                                   Item(glass, -8), Item(glass, -10), Item(solid, -3)};
    batcher.Build(camera, items, kNoFog);
    auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batcher.transparentFrom(), 1u);
    EXPECT_EQ(batches[0].material, &solid);
    // Neighbours in the sorted order share a call; the smoke between them splits the glass.
    EXPECT_EQ(batches[1].material, &glass);
    EXPECT_EQ(batches[1].instanceCount, 2u);
    EXPECT_EQ(batches[2].material, &smoke);
    EXPECT_EQ(batches[3].instanceCount, 2u);
    EXPECT_EQ(InstanceDepths(), (std::vector<float>{-3, -10, -8, -6, -4, -2}));

    // A different mesh with the same material is its own call too.
    items = {Item(glass, -2), Item(glass, -4, cylinder.get()), Item(glass, -6)};
    batcher.Build(camera, items, kNoFog);
    EXPECT_EQ(batcher.batches().size(), 3u);
}

TEST_F(SceneBatcherTest, InstancesCarryTintedColourAndTheSkyTurn) {
    Material sky;
    sky.color = Color(0.5f, 1, 1, 0.8f);
    DrawItem item = Item(sky, -20);
    item.world = Mat4::Translation({3, 2, -20});
    item.tint = Color(1, 0.5f, 0, 0.5f);
    batcher.Build(camera, {&item, 1}, kNoFog);
    ASSERT_EQ(batcher.instances().size(), 1u);
    const SceneInstance& plain = batcher.instances()[0];
    EXPECT_FLOAT_EQ(plain.color[0], 0.5f);
    EXPECT_FLOAT_EQ(plain.color[1], 0.5f);
    EXPECT_FLOAT_EQ(plain.color[2], 0);
    EXPECT_FLOAT_EQ(plain.color[3], 0.4f);

    sky.SetFloat(Material::kRotation, 90);
    batcher.Build(camera, {&item, 1}, kNoFog);
    const SceneInstance& turned = batcher.instances()[0];
    // Turned a quarter about the vertical: local +X now points along -Z; it stays where it was.
    EXPECT_NEAR(turned.world[0], 0, 1e-6f);
    EXPECT_NEAR(turned.world[2], -1, 1e-6f);
    EXPECT_NEAR(turned.world[5], 1, 1e-6f);
    EXPECT_FLOAT_EQ(turned.world[12], 3);
    EXPECT_FLOAT_EQ(turned.world[13], 2);
    EXPECT_FLOAT_EQ(turned.world[14], -20);
}

TEST_F(SceneBatcherTest, ItemsWhollyBeforeTheFogSkipIt) {
    Material road, sign, glass;
    sign.fog = false;
    glass.transparent = true;
    // The unit box reaches 0.87 from its centre: at 9 it ends before a fog starting at 10.
    std::vector<DrawItem> items = {Item(road, -5),  Item(road, -9),  Item(road, -9.5f), Item(road, -40),
                                   Item(sign, -40), Item(glass, -5), Item(glass, -40)};
    batcher.Build(camera, items, 10);
    auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].material, &road);
    EXPECT_EQ(batches[0].instanceCount, 2u);
    EXPECT_FALSE(batches[0].fogged);
    EXPECT_EQ(batches[1].instanceCount, 2u) << "the box at 9.5 reaches into the fog";
    EXPECT_TRUE(batches[1].fogged);
    EXPECT_FALSE(batches[2].fogged) << "a material without fog never takes it";
    EXPECT_TRUE(batches[3].fogged);
    EXPECT_FALSE(batches[4].fogged);

    batcher.Build(camera, items, kNoFog);
    EXPECT_EQ(batcher.batches().size(), 3u) << "road, sign, and both panes together";
    for (const SceneBatch& batch : batcher.batches())
        EXPECT_FALSE(batch.fogged);
}

// A 60-degree view on a square picture sees 0.577 units to each side per unit ahead; the unit
// box reaches 0.87 from its centre.
TEST_F(SceneBatcherTest, ItemsWhollyBesideTheViewAreDroppedWhereTheCurveLeavesThem) {
    Material road, straight, sparks;
    straight.curved = false;
    sparks.billboard = true;
    CurvedWorld bend;
    bend.horizontalBend = -2;  // at 40 ahead: 0.002 * 1600 = 3.2 to the left
    struct Case {
        const char* what;
        const Material& material;
        Vec3 at;
        const CurvedWorld& curve;
        bool drawn;
    };
    const CurvedWorld none;
    const Case cases[] = {
        {"in the middle", road, {0, 0, -40}, none, true},
        {"its edge inside the left side", road, {-23.9f, 0, -40}, none, true},
        {"wholly left", road, {-25, 0, -40}, none, false},
        {"wholly right", road, {25, 0, -40}, none, false},
        {"wholly above", road, {0, 25, -40}, none, false},
        {"right, bent into view", road, {26, 0, -40}, bend, true},
        {"left, bent further out", road, {-22, 0, -40}, bend, false},
        {"right, but it does not bend", straight, {26, 0, -40}, bend, false},
        {"a billboard, placed by the shader", sparks, {25, 0, -40}, none, true},
    };
    for (const Case& c : cases) {
        DrawItem item = Item(c.material, 0);
        item.world = Mat4::Translation(c.at);
        batcher.Build(camera, {&item, 1}, kNoFog, 1.0f, c.curve);
        EXPECT_EQ(batcher.instances().size(), c.drawn ? 1u : 0u) << c.what;
    }
    DrawItem beside = Item(road, 0);
    beside.world = Mat4::Translation({-25, 0, -40});
    batcher.Build(camera, {&beside, 1}, kNoFog);
    EXPECT_EQ(batcher.instances().size(), 1u)
        << "without the picture's shape nothing is dropped at the sides";
}

TEST_F(SceneBatcherTest, ADistantMeshStandsInOnlyWhenTheWholeItemIsBeyondItsDistance) {
    Material road;
    std::vector<DrawItem> items = {Item(road, -10), Item(road, -30.5f), Item(road, -31), Item(road, -60)};
    for (DrawItem& item : items) {
        item.distant = cylinder.get();
        item.distantFrom = 30;
    }
    batcher.Build(camera, items, kNoFog);
    auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].mesh, box.get());
    EXPECT_EQ(batches[0].instanceCount, 2u) << "the box at 30.5 still reaches nearer than 30";
    EXPECT_EQ(batches[1].mesh, cylinder.get());
    EXPECT_EQ(batches[1].instanceCount, 2u);
    EXPECT_EQ(batcher.triangles(), 2 * box->triangleCount() + 2 * cylinder->triangleCount());
}

TEST_F(SceneBatcherTest, WindingFlipsForMirroredItemsAndMirroredViews) {
    Material material;
    DrawItem plain = Item(material, -5);
    DrawItem mirrored = Item(material, -6);
    mirrored.world = mirrored.world * Mat4::Scaling({1, 1, -1});
    const DrawItem items[] = {plain, mirrored};

    batcher.Build(camera, items, kNoFog);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_FALSE(batcher.batches()[0].mirrored);
    EXPECT_TRUE(batcher.batches()[1].mirrored);

    // A camera whose view itself mirrors (looking down +Z with +X to the right) flips both.
    Camera lookingUpZ;
    lookingUpZ.view = Mat4::Scaling({1, 1, -1});
    const DrawItem ahead[] = {Item(material, 5), [&] {
                                  DrawItem m = Item(material, 6);
                                  m.world = m.world * Mat4::Scaling({-1, 1, 1});
                                  return m;
                              }()};
    batcher.Build(lookingUpZ, ahead, kNoFog);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_TRUE(batcher.batches()[0].mirrored);
    EXPECT_FALSE(batcher.batches()[1].mirrored);
}

}  // namespace
}  // namespace render
