// Render targets, read-back, screenshots, and the same frame through OpenGL ES 3.0.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"

namespace render {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec3;
using test::ColorNear;
using test::Frame;

// A red 10 x 10 square whose centre sits 45 pixels from the left and 20 from the top of a
// 60 x 80 picture over blue: an orthographic camera one unit per pixel.
struct LiveViewScene {
    explicit LiveViewScene(Renderer& renderer) : square(renderer.CreateMesh(MeshData::Box({10, 10, 1}))) {
        red.lit = false;
        red.color = Color(1, 0, 0);
        item.mesh = square.get();
        // The item points at this struct's own material, so a scene must stay where it was built:
        // a moved one would still point into the old object.
        item.material = &red;
        // With the picture's centre as origin, x 15 lands at column 30 + 15 = 45 and y 20 at row
        // 40 - 20 = 20. The square thus covers columns 40 to 49 and rows 15 to 24.
        item.world = Mat4::Translation({15, 20, -5});
        camera.projection = Projection::orthographic;
        // Half the picture's height of 80, which is what makes one unit one pixel.
        camera.orthographicSize = 40;
        camera.clearColor = Color(0, 0, 1);
    }
    std::unique_ptr<Mesh> square;
    Material red;
    DrawItem item;
    Camera camera;
};

using GlCaptureTest = test::GlTest;

TEST_F(GlCaptureTest, RenderTargetRegionsReadBackTopRowFirst) {
    auto target = renderer->CreateRenderTarget(60, 80);
    ASSERT_TRUE(target);
    LiveViewScene scene(*renderer);
    scene.camera.target = target.get();

    renderer->BeginFrame(Width(), Height());
    renderer->DrawScene(scene.camera, {&scene.item, 1});
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(renderer->ReadPixels(target.get(), {0, 0, 60, 80}, PixelFormat::rgb8, rgb));
    ASSERT_EQ(rgb.size(), 60u * 80 * 3);
    // Row 0 is the top one, so (45, 20) starts at byte (20 * 60 + 45) * 3 = 3735. The rgb8 data
    // has no alpha, so 255 stands in for it.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgb[(y * 60 + x) * 3];
        return test::Rgba{p[0], p[1], p[2], 255};
    };
    EXPECT_TRUE(ColorNear(at(45, 20), {1, 0, 0}));
    // One pixel in from the square's top-left corner at (40, 15); the next probe lies two pixels
    // outside its left edge.
    EXPECT_TRUE(ColorNear(at(41, 16), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(at(38, 20), {0, 0, 1}));
    // Read bottom row first, the square would cover rows 55 to 64 and this probe would be red.
    EXPECT_TRUE(ColorNear(at(45, 60), {0, 0, 1})) << "the square is near the top, not the bottom";

    std::vector<std::uint8_t> square;
    // The region fits the square exactly, so an offset of a single pixel in either direction would
    // bring in blue.
    ASSERT_TRUE(renderer->ReadPixels(target.get(), {40, 15, 10, 10}, PixelFormat::rgba8, square));
    ASSERT_EQ(square.size(), 10u * 10 * 4);
    for (std::size_t i = 0; i < square.size(); i += 4)
        ASSERT_TRUE(ColorNear({square[i], square[i + 1], square[i + 2], square[i + 3]}, {1, 0, 0})) << i / 4;

    // The target's colour shown on the window stands the right way up.
    Camera black;
    // This camera has no target set, so it draws to the window, and its empty draw list only
    // clears it to black.
    black.clearColor = Color::Black();
    renderer->DrawScene(black, {});
    // The quad is as large as the 60 x 80 layout size passed with it, so it stretches over the
    // whole 96 x 96 window.
    renderer->DrawUi(std::array{UiQuad::FromRect({0, 0, 60, 80}, Color::White(), &target->Color())},
                     {60, 80});
    Frame shown = test::Capture(*renderer);
    renderer->EndFrame();
    // Picture pixel (45, 20) becomes window pixel (72, 24), and (45, 60) becomes (72, 72).
    EXPECT_TRUE(ColorNear(shown.At(45 * 96 / 60, 20 * 96 / 80), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(shown.At(45 * 96 / 60, 60 * 96 / 80), {0, 0, 1}));
}

TEST_F(GlCaptureTest, SavePngWritesTheWindowAsStbReadsIt) {
    LiveViewScene scene(*renderer);
    // As fractions of the 96-pixel window this is 60 x 80 pixels, which keeps the scene at one
    // unit per pixel.
    scene.camera.viewport = {0, 0, 60.0f / 96, 80.0f / 96};
    auto path = std::filesystem::temp_directory_path() / "kd_render_window_shot.png";
    renderer->BeginFrame(Width(), Height());
    Camera green;
    green.clearColor = Color(0, 0.5f, 0);
    // The green clear has to come first; drawn after the scene it would paint over the viewport.
    renderer->DrawScene(green, {});
    renderer->DrawScene(scene.camera, {&scene.item, 1});
    Frame frame = test::Capture(*renderer);
    ASSERT_TRUE(renderer->SavePng(path.string()));
    renderer->EndFrame();
    // Swapped only after both read-backs, because the back buffer's content is undefined after a
    // swap.
    window->Swap();

    auto image = Image::Load(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 96);
    EXPECT_EQ(image->height, 96);
    ASSERT_EQ(image->channels, 3);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const std::uint8_t* p = image->Pixel(x, y);
            test::Rgba want = frame.At(x, y);
            ASSERT_TRUE(p[0] == want[0] && p[1] == want[1] && p[2] == want[2]) << x << ", " << y;
        }
    // The camera's viewport sits at the bottom-left: blue below, green above, red square in it.
    EXPECT_TRUE(ColorNear(frame.At(5, 90), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(frame.At(5, 5), {0, 0.5f, 0}));
    // The viewport's 80 rows end at the window's bottom, so its top is at row 96 - 80 = 16, and
    // the square's centre is 20 rows below that.
    EXPECT_TRUE(ColorNear(frame.At(45, 16 + 20), {1, 0, 0}));
    // The variable names an existing directory that receives a copy; this has to happen before the
    // temporary file is removed.
    if (const char* keep = std::getenv("KD_KEEP_SHOTS"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "window_shot.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
}

// The same lit, fogged, bent frame with interface on top, drawn by each flavour.
Frame DrawReferenceFrame(Renderer& renderer, int size) {
    auto box = renderer.CreateMesh(MeshData::Box({2, 2, 2}));
    std::vector<std::uint8_t> glyphs(16 * 16);
    // A ramp in which each of the 256 alpha values occurs once, so a difference in sampling shows
    // up at some level.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        glyphs[i] = static_cast<std::uint8_t>(i);
    auto atlas = renderer.CreateTexture(16, 16, TextureFormat::alpha8, glyphs.data());
    Material material;
    material.color = Color(0.9f, 0.6f, 0.3f);
    // Copied after the colour is set, so glass differs only in its blending and its alpha.
    Material glass = material;
    glass.transparent = true;
    glass.color.a = 0.5f;
    renderer.SetFog({true, Color(0.7f, 0.8f, 0.9f), 5, 30});
    renderer.SetCurvedWorld({1.5f, -2, 2, 4});
    std::vector<DrawItem> items;
    for (int i = 0; i < 12; ++i) {
        DrawItem item;
        item.mesh = box.get();
        // Items 0, 4 and 8 are glass, a diagonal through the grid with solid boxes around it.
        item.material = i % 4 ? &material : &glass;
        // Three columns at x -3, 0 and 3 and four rows from z -4 back to -16. Item 4, for example,
        // sits at x 0, z -8, turned by 80 degrees.
        item.world = Mat4::TRS({static_cast<float>(i % 3) * 3 - 3, -2, -4.0f - 4 * (i / 3)},
                               engine::Quat::Euler({0, 20.0f * i, 0}), {1, 1, 1});
        items.push_back(item);
    }
    Camera camera;
    camera.clearColor = Color(0.7f, 0.8f, 0.9f);
    const UiQuad quads[] = {UiQuad::FromRect({4, 4, 40, 20}, Color(1, 1, 1, 0.8f), atlas.get(), 15)};
    renderer.BeginFrame(size, size);
    renderer.DrawScene(camera, items);
    renderer.DrawUi(quads, {static_cast<float>(size), static_cast<float>(size)});
    Frame frame = test::Capture(renderer);
    renderer.EndFrame();
    return frame;
}

TEST_F(GlCaptureTest, OpenGlEsDrawsTheSameFrameAsDesktopGl) {
    // Read back in full before the second context is opened, so the comparison below works on
    // copied pixels.
    Frame desktop = DrawReferenceFrame(*renderer, 96);

    auto esWindow = test::OpenHiddenWindow(96, 96, GlFlavor::es30);
    if (!esWindow) GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context";
    // Building the renderer compiles and links every shader as GLSL ES 3.00.
    auto es = GlRenderer::Create(*esWindow);
    ASSERT_TRUE(es) << "a shader failed as GLSL ES 3.00 (see the 'render:' line above)";
    EXPECT_EQ(esWindow->flavor(), GlFlavor::es30);
    Frame embedded = DrawReferenceFrame(*es, 96);

    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < desktop.rgba.size(); ++i) {
        int d = std::abs(desktop.rgba[i] - embedded.rgba[i]);
        // Counts channel values, not pixels, and serves only the failure message; the verdict
        // rests on the worst difference.
        differing += d > 0;
        worst = std::max(worst, d);
    }
    // One step of 255 is allowed for rounding, since OpenGL does not promise bit-identical results
    // between contexts.
    EXPECT_LE(worst, 1) << differing << " channel values differ";
    // And the frame is not trivially empty.
    EXPECT_FALSE(ColorNear(desktop.At(48, 70), {0.7f, 0.8f, 0.9f}, 4));
}

}  // namespace
}  // namespace render
