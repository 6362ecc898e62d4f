// The headless renderer. Nothing in this file opens a window or loads GL, so any GL call the
// null renderer made would go through a null function pointer and crash the test.
#include "platform/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "RenderTestSupport.h"

namespace render {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

Camera LookingDownMinusZ() {
    Camera camera;  // identity view: at the origin, looking down -Z
    // The depth cases in these tests are worked out against this range: visible depths run from z
    // = -0.5 to z = -100.
    camera.nearClip = 0.5f;
    camera.farClip = 100;
    return camera;
}

DrawItem At(const Mesh* mesh, const Material* material, Vec3 position, std::uint8_t layer = 0) {
    DrawItem item;
    // The pointers go in unchecked, and null is a valid argument for the tests of incomplete
    // items. The caller keeps the mesh and material alive until the scene is drawn.
    item.mesh = mesh;
    item.material = material;
    item.world = Mat4::Translation(position);
    item.layer = layer;
    return item;
}

TEST(NullRendererTest, GroupsItemsIntoOneInstancedCallPerMeshAndMaterial) {
    NullRenderer renderer;
    auto box = renderer.CreateMesh(MeshData::Box({1, 1, 1}));
    auto tall = renderer.CreateMesh(MeshData::Box({1, 3, 1}));
    auto cylinder = renderer.CreateMesh(MeshData::Cylinder(0.5f, 1, 8));
    // The ten materials are default-made and equal in content, yet ten draw calls are expected, so
    // grouping goes by which material object an item points to. The vector must not grow while
    // items hold these addresses.
    std::vector<Material> materials(10);
    const Mesh* meshes[3] = {box.get(), tall.get(), cylinder.get()};

    struct Case {
        const char* name;
        int meshCount, materialCount;
        bool mirrorEveryOther;
        int drawCalls;
    };
    const Case cases[] = {
        {"one mesh, one material", 1, 1, false, 1},
        {"ten materials", 1, 10, false, 10},
        {"three meshes by two materials", 3, 2, false, 6},
        {"mirrored instances wind the other way", 1, 1, true, 2},
    };
    for (const Case& c : cases) {
        std::vector<DrawItem> items;
        long triangles = 0;
        for (int i = 0; i < 300; ++i) {
            const Mesh* mesh = meshes[i % c.meshCount];
            // Dividing by meshCount before taking the material makes every pairing occur: with 3
            // meshes and 2 materials, items 0 to 2 use material 0 and items 3 to 5 use material 1.
            // Neighbours differ in mesh there, so joining adjacent equal items would not reach 6
            // calls. The grid is 20 by 15 at z = -30, well within the clip range.
            DrawItem item = At(mesh, &materials[(i / c.meshCount) % c.materialCount],
                               {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, -30});
            // A negative determinant reverses the winding on screen, and one instanced call has a
            // single front-face setting. The 150 odd items therefore need a call apart from the
            // 150 even ones, although mesh and material are the same.
            if (c.mirrorEveryOther && i % 2) item.world = item.world * Mat4::Scaling({-1, 1, 1});
            items.push_back(item);
            // The total is summed item by item because the meshes differ: a box has 12 triangles,
            // the 8-sided cylinder 32.
            triangles += static_cast<long>(mesh->triangleCount());
        }
        renderer.BeginFrame(480, 800);
        renderer.DrawScene(LookingDownMinusZ(), items);
        renderer.EndFrame();
        EXPECT_EQ(renderer.Stats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer.Stats().instances, 300) << c.name;
        EXPECT_EQ(renderer.Stats().triangles, triangles) << c.name;
    }
}

TEST(NullRendererTest, CameraDrawsOnlyItsLayersWithinItsDepthRange) {
    NullRenderer renderer;
    auto box = renderer.CreateMesh(MeshData::Box({2, 2, 2}));
    Material material;
    Camera camera = LookingDownMinusZ();
    // This sets every bit but number 5. Layer 40 below lies past a 32-bit mask, and shifting a
    // 32-bit value that far is undefined in C++, so a layer needs a range check before its bit is
    // tested.
    camera.layerMask = ~(1u << 5);
    // The box reaches 1 unit either way from its centre. At z = -0.8 it spans 0.2 to -1.8 and
    // crosses the near plane at -0.5; at -100.5 it spans -99.5 to -101.5 and crosses the far plane
    // at -100. Comparisons with NaN are false, so a cull that merely asks whether an item is
    // outside would let the last one through.
    const DrawItem items[] = {
        At(box.get(), &material, {0, 0, -10}),            // drawn
        At(box.get(), &material, {0, 0, -10}, 5),         // masked layer
        At(box.get(), &material, {0, 0, -10}, 40),        // no such layer
        At(box.get(), &material, {0, 0, 5}),              // behind the camera
        At(box.get(), &material, {0, 0, -0.8f}),          // reaches past the near plane: drawn
        At(box.get(), &material, {0, 0, -100.5f}),        // straddles the far plane: drawn
        At(box.get(), &material, {0, 0, -150}),           // beyond the far plane
        At(box.get(), &material, {0, 0, std::nanf("")}),  // nowhere
    };
    renderer.BeginFrame(480, 800);
    renderer.DrawScene(camera, items);
    renderer.EndFrame();
    // The item count covers everything handed in, culled or not, while instances counts what was
    // drawn.
    EXPECT_EQ(renderer.Stats().items, 8);
    EXPECT_EQ(renderer.Stats().instances, 3);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
}

TEST(NullRendererTest, ItemsWithoutMeshOrMaterialAreSkippedAndReportedOnce) {
    LogCapture log;
    NullRenderer renderer;
    auto box = renderer.CreateMesh(MeshData::Box({1, 1, 1}));
    Material material;
    const DrawItem items[] = {At(nullptr, &material, {0, 0, -5}), At(box.get(), nullptr, {0, 0, -5}),
                              At(box.get(), &material, {0, 0, -5})};
    for (int frame = 0; frame < 3; ++frame) {
        renderer.BeginFrame(100, 100);
        renderer.DrawScene(LookingDownMinusZ(), items);
        renderer.EndFrame();
        EXPECT_EQ(renderer.Stats().instances, 1);
    }
    // Three frames with two incomplete items each make six skips but one line. The count also
    // covers whatever was logged since the capture began, so creating the renderer and the mesh
    // must stay silent.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Mentions("no mesh or no material"));
}

TEST(NullRendererTest, StatsAddUpCamerasAndInterfaceOfTheLastFrame) {
    NullRenderer renderer;
    auto box = renderer.CreateMesh(MeshData::Box({1, 1, 1}));
    auto atlas = renderer.CreateTexture(256, 256, TextureFormat::alpha8);
    ASSERT_TRUE(atlas);
    Material material;
    std::vector<DrawItem> items(50, At(box.get(), &material, {0, 0, -5}));
    std::vector<UiQuad> quads(100, UiQuad::FromRect({0, 0, 10, 10}, Color::White(), atlas.get()));

    renderer.BeginFrame(480, 800);
    renderer.DrawScene(LookingDownMinusZ(), items);
    renderer.DrawScene(LookingDownMinusZ(), items);
    renderer.DrawUi(quads, {480, 800});
    // Mid-frame, Stats() still shows the frame before.
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    // EndFrame is what publishes the counts gathered since BeginFrame.
    renderer.EndFrame();
    const RenderStats& stats = renderer.Stats();
    // Each DrawScene makes its own call even though both draw the same mesh and material, and the
    // 100 quads share one texture and go out in a third call.
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.instances, 100);
    EXPECT_EQ(stats.items, 100);
    EXPECT_EQ(stats.uiQuads, 100);
    // A box has 12 triangles and a quad 2, so the sum is 1200 + 200 = 1400. The quads count
    // towards triangles but not towards instances or items.
    EXPECT_EQ(stats.triangles, 100 * 12 + 100 * 2);

    // An empty frame must bring the counts back to zero, which shows that they are replaced per
    // frame and do not pile up.
    renderer.BeginFrame(480, 800);
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
}

TEST(NullRendererTest, ReadBackIsBlackAndRefusesRegionsOutsideTheTarget) {
    LogCapture log;
    NullRenderer renderer;
    auto target = renderer.CreateRenderTarget(60, 80);
    ASSERT_TRUE(target);
    // GL reserves the name 0, so the target has a colour texture object without any GL texture
    // behind it.
    EXPECT_EQ(target->Color().glName(), 0u);
    renderer.BeginFrame(480, 800);

    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(renderer.ReadPixels(target.get(), {0, 0, 60, 80}, PixelFormat::rgb8, rgb));
    // Rows are packed without padding: 60 * 80 * 3 = 14400 bytes.
    EXPECT_EQ(rgb.size(), 60u * 80 * 3);
    EXPECT_EQ(rgb[0], 0);
    // In turn: 1 + 60 passes the width of 60, the width is zero, x is negative, and 79 + 2 passes
    // the height of 80. A region must fit completely, as it is refused rather than clipped.
    const PixelRect outside[] = {{1, 0, 60, 80}, {0, 0, 0, 10}, {-1, 0, 5, 5}, {0, 79, 1, 2}};
    for (const PixelRect& r : outside) {
        std::vector<std::uint8_t> kept{1, 2, 3};
        EXPECT_FALSE(renderer.ReadPixels(target.get(), r, PixelFormat::rgba8, kept));
        EXPECT_EQ(kept.size(), 3u) << "a refused read leaves the buffer alone";
    }
    EXPECT_TRUE(log.Mentions("cannot read (1, 0, 60x80) from a 60x80 render target"));

    auto path = std::filesystem::temp_directory_path() / "kd_render_null_shot.png";
    // The picture takes its size from BeginFrame's 480x800, not from the smaller render target
    // read above.
    ASSERT_TRUE(renderer.SavePng(path.string()));
    auto image = Image::Load(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 480);
    EXPECT_EQ(image->height, 800);
    std::filesystem::remove(path);
}

TEST(NullRendererTest, WorldLookRefusesBadValuesAndKeepsTheOldOnes) {
    LogCapture log;
    NullRenderer renderer;
    const float nan = std::nanf(""), inf = INFINITY;
    Fog fog{true, Color(0.5f, 0.5f, 0.5f), 10, 20};
    ASSERT_TRUE(renderer.SetFog(fog));
    // NaN needs a check of its own, since a test for end < start is false for it. The third fog
    // has finite numbers but ends before it starts.
    for (Fog bad : {Fog{true, Color::White(), nan, 20}, Fog{true, Color::White(), 10, inf},
                    Fog{true, Color::White(), 30, 20}, Fog{true, Color(nan, 0, 0), 10, 20}}) {
        EXPECT_FALSE(renderer.SetFog(bad));
        // Checking after each refusal catches a setter that stores some fields before it finds the
        // bad one.
        EXPECT_EQ(renderer.fogSettings().start, 10);
        EXPECT_EQ(renderer.fogSettings().end, 20);
    }
    EXPECT_TRUE(renderer.SetFog({true, Color::White(), 25, 25})) << "a hard edge is allowed";

    EXPECT_TRUE(renderer.SetCurvedWorld({1, -2, 10, 20}));
    EXPECT_FALSE(renderer.SetCurvedWorld({nan, 0, 0, 0}));
    EXPECT_FALSE(renderer.SetCurvedWorld({0, 0, 0, inf}));
    // The value from the accepted call has to survive both refusals that follow it.
    EXPECT_EQ(renderer.curve().verticalBend, -2);

    // A zero vector has no direction and cannot be normalised. The second light has a usable
    // direction, so its infinite colour alone must cause the refusal.
    EXPECT_FALSE(renderer.SetLight({{0, 0, 0}, Color::White(), Color::White()}));
    EXPECT_FALSE(renderer.SetLight({{0, -1, 0}, Color(inf, 1, 1), Color::White()}));
    // No light was accepted in this test, so the old value is the default one.
    EXPECT_EQ(renderer.light().direction, DirectionalLight().direction);
    // Four fogs, two curves and two lights make 8. Refused setters report each time, unlike
    // skipped draw items, which are reported once.
    EXPECT_EQ(log.lines().size(), 8u) << "one line per refusal";
}

TEST(NullRendererTest, ResourcesCheckTheirInput) {
    LogCapture log;
    NullRenderer renderer;
    MeshData broken = MeshData::Box({1, 1, 1});
    broken.indices[0] = 1000;
    EXPECT_FALSE(renderer.CreateMesh(broken));
    EXPECT_TRUE(log.Mentions("cannot make a mesh: index 0 points at vertex 1000"));
    EXPECT_FALSE(renderer.CreateTexture(0, 16, TextureFormat::rgba8));
    EXPECT_FALSE(renderer.CreateTexture(100000, 16, TextureFormat::rgba8));
    EXPECT_FALSE(renderer.CreateRenderTarget(-1, 10));

    auto texture = renderer.CreateTexture(16, 8, TextureFormat::rgb8);
    ASSERT_TRUE(texture);
    std::vector<std::uint8_t> pixels(16 * 8 * 3, 7);
    // The region ends exactly on the edges, 8 + 8 = 16 and 4 + 4 = 8, and is still inside.
    // Starting one pixel further right gives 17 and is refused.
    EXPECT_TRUE(texture->Update(8, 4, 8, 4, pixels.data()));
    EXPECT_FALSE(texture->Update(9, 4, 8, 4, pixels.data()));
    EXPECT_FALSE(texture->Update(0, 0, 1, 1, nullptr));
    Image picture(32, 20, 4);
    // Assign may change both size and format: the 16x8 rgb8 texture becomes 32x20 rgba8, following
    // the picture's 4 channels.
    EXPECT_TRUE(texture->Assign(picture));
    EXPECT_EQ(texture->width(), 32);
    EXPECT_EQ(texture->height(), 20);
    EXPECT_EQ(texture->format(), TextureFormat::rgba8);
    // A picture with 2 channels is refused, and the check must come before the texture is resized.
    EXPECT_FALSE(texture->Assign(Image(4, 4, 2)));
    EXPECT_EQ(texture->width(), 32) << "a refused picture leaves the texture as it was";
}

}  // namespace
}  // namespace render
