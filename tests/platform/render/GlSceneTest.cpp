// The world pass on a real GL context (the SDL offscreen driver when there is no display):
// lighting, fog, layers, viewports, instancing, blending order, winding and the curved world,
// checked on the pixels that come back.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"

namespace render {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using test::ColorNear;
using test::Frame;

class GlSceneTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        if (!renderer) return;
        box = renderer->CreateMesh(MeshData::Box({2, 2, 2}));
        // Turned to face +Z, towards a camera at the origin looking down -Z.
        MeshData facing;
        facing.Append(MeshData::Quad({4, 4}), Mat4::Rotation(Quat::AngleAxis(180, Vec3::Up())));
        quad = renderer->CreateMesh(facing);
        ASSERT_TRUE(box && quad);
        unlit.lit = false;
    }

    DrawItem Item(const Mesh& mesh, const Material& material, Vec3 position) const {
        DrawItem item;
        item.mesh = &mesh;
        item.material = &material;
        item.world = Mat4::Translation(position);
        return item;
    }

    Camera Looking(Color clear = clearColor) const {
        Camera camera;  // identity view: at the origin looking down -Z, +X to the right
        camera.clearColor = clear;
        return camera;
    }

    Frame Draw(const Camera& camera, std::span<const DrawItem> items) {
        renderer->BeginFrame(Width(), Height());
        renderer->DrawScene(camera, items);
        Frame frame = test::Capture(*renderer);
        renderer->EndFrame();
        return frame;
    }

    // Centre of the pixels that differ from the clear colour.
    static Vec2 Centroid(const Frame& frame) {
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (!ColorNear(frame.At(x, y), {clearColor.r, clearColor.g, clearColor.b}, 4)) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
        return n ? Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n)) : Vec2(-1, -1);
    }

    static constexpr Color clearColor{0.1f, 0.2f, 0.3f};
    std::unique_ptr<Mesh> box, quad;
    Material lit, unlit;
};

TEST_F(GlSceneTest, LitBoxShowsLightByItsNormalOverTheClearColour) {
    // Light comes in 60 degrees off the face's normal: half the diffuse reaches it.
    ASSERT_TRUE(renderer->SetLight(
        {{0, -std::sin(engine::kPi / 3), -0.5f}, Color(0.6f, 0.6f, 0.6f), Color(0.2f, 0.2f, 0.2f)}));
    lit.color = Color(0.8f, 0.4f, 1.0f);
    unlit.color = lit.color;
    DrawItem item = Item(*box, lit, {0, 0, -5});
    Frame frame = Draw(Looking(), {&item, 1});
    EXPECT_TRUE(ColorNear(frame.At(48, 48), {0.4f, 0.2f, 0.5f}));
    EXPECT_TRUE(ColorNear(frame.At(2, 2), {0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(ColorNear(frame.At(93, 93), {0.1f, 0.2f, 0.3f}));

    item.material = &unlit;
    EXPECT_TRUE(ColorNear(Draw(Looking(), {&item, 1}).At(48, 48), {0.8f, 0.4f, 1.0f}));
}

TEST_F(GlSceneTest, FogFadesWithDistanceAheadWhereTheMaterialTakesIt) {
    unlit.color = Color(0.2f, 0.4f, 0.6f);
    Material unfogged = unlit;
    unfogged.fog = false;
    const Fog fog{true, Color(0.8f, 0.8f, 0.8f), 10, 20};
    struct Case {
        const char* name;
        float frontDepth;
        const Material* material;
        bool fogOn;
        float clearness;  // 1: own colour, 0: fog colour
    };
    const Case cases[] = {
        {"before the start", 4, &unlit, true, 1},      {"near the end", 19.5f, &unlit, true, 0.05f},
        {"beyond the end", 25, &unlit, true, 0},       {"material without fog", 19.5f, &unfogged, true, 1},
        {"fog switched off", 19.5f, &unlit, false, 1},
    };
    for (const Case& c : cases) {
        Fog f = fog;
        f.enabled = c.fogOn;
        ASSERT_TRUE(renderer->SetFog(f));
        DrawItem item = Item(*box, *c.material, {0, 0, -(c.frontDepth + 1)});
        Color want = engine::Lerp(fog.color, unlit.color, c.clearness);
        EXPECT_TRUE(ColorNear(Draw(Looking(), {&item, 1}).At(48, 48), {want.r, want.g, want.b})) << c.name;
    }
}

TEST_F(GlSceneTest, LayerMaskHidesItemsOfOtherLayers) {
    Material red = unlit, green = unlit;
    red.color = Color(1, 0, 0);
    green.color = Color(0, 1, 0);
    DrawItem items[] = {Item(*box, red, {0, 0, -4}), Item(*box, green, {0, 0, -8})};
    items[0].layer = 9;
    Camera camera = Looking();
    EXPECT_TRUE(ColorNear(Draw(camera, items).At(48, 48), {1, 0, 0}));
    camera.layerMask &= ~(1u << 9);
    EXPECT_TRUE(ColorNear(Draw(camera, items).At(48, 48), {0, 1, 0}));
}

TEST_F(GlSceneTest, CamerasShareAFrameThroughViewportsAndClearFlags) {
    Material white = unlit, red = unlit;
    red.color = Color(1, 0, 0);
    DrawItem far = Item(*box, white, {0, 0, -12});
    DrawItem near = Item(*box, red, {0, 0, -6});
    Camera left = Looking(Color(0, 0, 1)), right = Looking(Color(0, 1, 0));
    left.viewport = {0, 0, 0.5f, 1};
    right.viewport = {0.5f, 0, 0.5f, 1};
    // An overlay camera on the right half that keeps the colour and clears only depth: its far
    // box shows even in front of the world camera's nearer one.
    Camera overlay = right;
    overlay.clear = ClearFlags::depth;
    overlay.depth = 1;

    renderer->BeginFrame(Width(), Height());
    renderer->DrawScene(left, {&far, 1});
    renderer->DrawScene(right, {&near, 1});
    Frame before = test::Capture(*renderer);
    renderer->DrawScene(overlay, {&far, 1});
    Frame after = test::Capture(*renderer);
    renderer->EndFrame();

    EXPECT_TRUE(ColorNear(before.At(2, 48), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(before.At(24, 48), {1, 1, 1}));
    EXPECT_TRUE(ColorNear(before.At(93, 48), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(before.At(72, 48), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(after.At(72, 48), {1, 1, 1}));
    EXPECT_TRUE(ColorNear(after.At(93, 48), {0, 1, 0})) << "depth-only clear keeps the colour";
    EXPECT_TRUE(ColorNear(after.At(72, 35), {1, 0, 0})) << "the near box still shows around the far one";
}

TEST_F(GlSceneTest, ThreeHundredTintedBoxesAreOneInstancedCall) {
    Open(240, 240);
    auto cube = renderer->CreateMesh(MeshData::Box({0.8f, 0.8f, 0.8f}));
    std::vector<DrawItem> items;
    const Color tints[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    for (int i = 0; i < 300; ++i) {
        DrawItem item =
            Item(*cube, unlit, {static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 7, -20});
        item.tint = tints[i % 3];
        items.push_back(item);
    }
    Frame frame = Draw(Looking(), items);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(renderer->Stats().instances, 300);
    // Every box sits at its own place in its own colour.
    const float pixelsPerUnit = 120.0f / (19.6f * std::tan(30 * engine::kDegToRad));
    for (int i = 0; i < 300; ++i) {
        Vec3 p = items[i].world.TransformPoint({0, 0, 0});
        int x = static_cast<int>(120 + p.x * pixelsPerUnit), y = static_cast<int>(120 - p.y * pixelsPerUnit);
        EXPECT_TRUE(ColorNear(frame.At(x, y), {tints[i % 3].r, tints[i % 3].g, tints[i % 3].b}))
            << "box " << i;
    }
}

TEST_F(GlSceneTest, TransparentItemsBlendFromBackToFront) {
    Material red = unlit, blue = unlit;
    red.color = Color(1, 0, 0, 0.5f);
    blue.color = Color(0, 0, 1, 0.5f);
    red.transparent = blue.transparent = true;
    red.fog = blue.fog = false;
    auto pane = renderer->CreateMesh(MeshData::Box({4, 4, 0.1f}));
    Material black = unlit;
    black.color = Color::Black();
    DrawItem backdrop = Item(*box, black, {0, 0, -20});
    backdrop.world = backdrop.world * Mat4::Scaling({20, 20, 1});
    // Near pane submitted first; the far one must still be blended first.
    const DrawItem items[] = {Item(*pane, red, {0, 0, -4}), Item(*pane, blue, {0, 0, -6}), backdrop};
    // Blue over black gives (0, 0, 0.5); red over that (0.5, 0, 0.25).
    EXPECT_TRUE(ColorNear(Draw(Looking(), items).At(48, 48), {0.5f, 0, 0.25f}));
}

TEST_F(GlSceneTest, MirroredItemsAndMirroredViewsKeepTheirFrontFaces) {
    ASSERT_TRUE(renderer->SetLight({{0, 0, -1}, Color(0.5f, 0.5f, 0.5f), Color(0.25f, 0.25f, 0.25f)}));
    // A quad facing the camera, mirrored left to right: without the winding flip it is culled.
    DrawItem mirrored = Item(*quad, lit, {0, 0, -5});
    mirrored.world = mirrored.world * Mat4::Scaling({-1, 1, 1});
    EXPECT_TRUE(ColorNear(Draw(Looking(), {&mirrored, 1}).At(48, 48), {0.75f, 0.75f, 0.75f}));

    // A camera that looks down +Z with +X to the right (its view mirrors): the box's near face
    // must be the one drawn, fully lit by light coming from behind the camera.
    Camera camera = Looking();
    camera.view = Mat4::Scaling({1, 1, -1});
    ASSERT_TRUE(renderer->SetLight({{0, 0, 1}, Color(0.5f, 0.5f, 0.5f), Color(0.25f, 0.25f, 0.25f)}));
    DrawItem ahead = Item(*box, lit, {0, 0, 5});
    EXPECT_TRUE(ColorNear(Draw(camera, {&ahead, 1}).At(48, 48), {0.75f, 0.75f, 0.75f}));
}

TEST_F(GlSceneTest, SquashedItemsAreLitByTheirTrueNormals) {
    ASSERT_TRUE(renderer->SetLight({{0, 0, -1}, Color(0.5f, 0.5f, 0.5f), Color(0.25f, 0.25f, 0.25f)}));
    // Tilted 45 degrees, then flattened to a quarter of its height: the surface turns much
    // further from the camera than the tilt alone (normal (0, -4, 1) before normalizing).
    DrawItem squashed = Item(*quad, lit, {0, 0, -5});
    squashed.world = Mat4::Translation({0, 0, -5}) * Mat4::Scaling({1, 0.25f, 1}) *
                     Mat4::Rotation(Quat::AngleAxis(45, Vec3::Right()));
    float facing = 1 / std::sqrt(17.0f);
    float want = 0.25f + 0.5f * facing;
    EXPECT_TRUE(ColorNear(Draw(Looking(), {&squashed, 1}).At(48, 48), {want, want, want}));
}

TEST_F(GlSceneTest, TexturedMaterialsShowPicturesUprightRenderTargetsToo) {
    // Red, green over blue, white.
    const std::uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    auto picture = renderer->CreateTexture(2, 2, TextureFormat::rgb8, pixels, {TextureFilter::nearest});
    // A target whose top half is red and bottom half blue: camera rectangles count from the bottom.
    auto target = renderer->CreateRenderTarget(16, 16);
    ASSERT_TRUE(picture && target);
    Camera blue = Looking(Color(0, 0, 1)), red = Looking(Color(1, 0, 0));
    blue.target = red.target = target.get();
    red.viewport = {0, 0.5f, 1, 0.5f};

    Material textured = unlit;
    textured.fog = false;
    DrawItem item = Item(*quad, textured, {0, 0, -5});
    textured.texture = picture.get();
    Frame frame = Draw(Looking(), {&item, 1});
    EXPECT_TRUE(ColorNear(frame.At(33, 33), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame.At(63, 33), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(frame.At(33, 63), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(frame.At(63, 63), {1, 1, 1}));

    textured.texture = &target->Color();
    renderer->BeginFrame(Width(), Height());
    renderer->DrawScene(blue, {});
    renderer->DrawScene(red, {});
    renderer->DrawScene(Looking(), {&item, 1});
    frame = test::Capture(*renderer);
    renderer->EndFrame();
    EXPECT_TRUE(ColorNear(frame.At(48, 33), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame.At(48, 63), {0, 0, 1}));
}

TEST_F(GlSceneTest, CurvedWorldShiftsFarThingsSidewaysAndDownAsDocumented) {
    Material straight = unlit;
    straight.curved = false;
    const DrawItem far = Item(*quad, unlit, {0, 0, -38});
    const DrawItem farStraight = Item(*quad, straight, {0, 0, -38});
    Vec2 unbent = Centroid(Draw(Looking(), {&far, 1}));
    ASSERT_NEAR(unbent.x, 48, 0.5f);
    ASSERT_NEAR(unbent.y, 48, 0.5f);

    const float pixelsPerUnit = 48.0f / (38 * std::tan(30 * engine::kDegToRad));
    struct Case {
        const char* name;
        CurvedWorld curve;
        const DrawItem* item;
        bool moves;
    };
    const Case cases[] = {
        {"both bends", {2, -2, 0, 0}, &far, true},
        {"sideways only, with a bias", {-3, 0, 10, 0}, &far, true},
        {"bias beyond the object", {2, -2, 50, 50}, &far, false},
        {"material ignores the bend", {2, -2, 0, 0}, &farStraight, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(renderer->SetCurvedWorld(c.curve));
        Vec2 offset = c.moves ? c.curve.Offset(38) : Vec2{};
        Vec2 got = Centroid(Draw(Looking(), {c.item, 1}));
        // View +x is screen right, view +y is screen up.
        EXPECT_NEAR(got.x, 48 + offset.x * pixelsPerUnit, 1.0f) << c.name;
        EXPECT_NEAR(got.y, 48 - offset.y * pixelsPerUnit, 1.0f) << c.name;
        if (c.moves) {
            EXPECT_GT(std::abs(got.x - 48), 3.0f) << c.name << ": the test should see a clear move";
        }
    }
}

}  // namespace
}  // namespace render
