// The letterbox: where the 480 x 800 picture sits in windows of other shapes, how window points
// map onto the canvas (high-DPI screens included), and a real GL frame drawn through it.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Letterbox.h"

namespace render {
namespace {

using engine::Color;
using engine::Vec2;
using test::ColorNear;

TEST(LetterboxTest, ThePictureKeepsItsShapeCentredBetweenBars) {
    struct Case {
        PixelSize frame;
        PixelRect view;
        bool bars;
    };
    const Case cases[] = {
        {{480, 800}, {0, 0, 480, 800}, false},      // the window the game opens
        {{960, 1600}, {0, 0, 960, 1600}, false},    // the same on a 2x screen
        {{1280, 800}, {400, 0, 480, 800}, true},    // wide: bars left and right
        {{1920, 1080}, {636, 0, 648, 1080}, true},  // full screen on a desktop monitor
        {{480, 1000}, {0, 100, 480, 800}, true},    // tall: bars above and below
        {{600, 800}, {60, 0, 480, 800}, true},
        {{481, 800}, {0, 0, 480, 800}, true},  // the odd pixel goes to the right-hand bar
        {{300, 300}, {60, 0, 180, 300}, true},
        {{0, 0}, {0, 0, 0, 0}, false},  // minimised: nothing to draw
        {{640, 0}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.frame);
        EXPECT_EQ(box.view, c.view) << c.frame.width << "x" << c.frame.height;
        if (!box.empty()) {
            EXPECT_EQ(box.hasBars(), c.bars) << c.frame.width << "x" << c.frame.height;
        }
        EXPECT_EQ(box.empty(), c.view.width == 0) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(LetterboxTest, WindowPointsMapToCanvasUnitsAndBarsAreOffThePicture) {
    struct Case {
        PixelSize window, drawable;
        Vec2 point;  // window coordinates
        bool onPicture;
        Vec2 canvas;
    };
    const Case cases[] = {
        {{480, 800}, {480, 800}, {240, 400}, true, {240, 400}},
        {{480, 800}, {480, 800}, {0, 0}, true, {0, 0}},
        {{1280, 800}, {1280, 800}, {400, 0}, true, {0, 0}},  // the picture's top-left corner
        {{1280, 800}, {1280, 800}, {640, 400}, true, {240, 400}},
        {{1280, 800}, {1280, 800}, {879, 799}, true, {479, 799}},
        {{1280, 800}, {1280, 800}, {399, 400}, false, {-1, 400}},   // left bar
        {{1280, 800}, {1280, 800}, {880, 400}, false, {480, 400}},  // right bar
        {{960, 800}, {1920, 1600}, {480, 400}, true, {240, 400}},   // 2x: window 960 wide, 1920 pixels
        {{960, 800}, {1920, 1600}, {240, 400}, true, {0, 400}},
        {{960, 800}, {1920, 1600}, {239, 400}, false, {-1, 400}},
        {{480, 1000}, {480, 1000}, {120, 99}, false, {120, -1}},  // top bar
        {{480, 1000}, {480, 1000}, {120, 500}, true, {120, 400}},
        {{1920, 1080}, {1920, 1080}, {960, 540}, true, {240, 400}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.drawable);
        const Vec2 pixel = WindowToDrawable(c.point, c.window, c.drawable);
        const Vec2 canvas = box.ToCanvas(pixel);
        EXPECT_EQ(box.OnPicture(pixel), c.onPicture)
            << c.point.x << ", " << c.point.y << " in " << c.window.width;
        EXPECT_NEAR(canvas.x, c.canvas.x, 0.01f)
            << c.point.x << ", " << c.point.y << " in " << c.window.width;
        EXPECT_NEAR(canvas.y, c.canvas.y, 0.01f)
            << c.point.x << ", " << c.point.y << " in " << c.window.width;
    }
    EXPECT_FALSE(Letterbox::Fit({0, 0}).OnPicture({0, 0})) << "a minimised window has no picture to click";
}

// A wide window, letterboxed: the bars are the bar colour, a full-window camera clears only the
// picture, a camera rectangle is a part of the picture, and interface quads at the canvas
// corners land at the picture's corners.
class LetterboxGlTest : public test::GlTest {
protected:
    void SetUp() override { Open(200, 100); }
};

TEST_F(LetterboxGlTest, CamerasAndTheInterfaceDrawInsideThePicture) {
    if (!window) return;
    const Letterbox box = Letterbox::Fit({Width(), Height()});
    ASSERT_EQ(box.view, (PixelRect{70, 0, 60, 100}));
    Camera world;
    world.clearColor = Color(0, 0, 1);
    Camera inset;  // the lower-left quarter of the picture
    inset.viewport = {0, 0, 0.5f, 0.5f};
    inset.clearColor = Color(0, 1, 0);
    const UiQuad quads[] = {
        UiQuad::FromRect({0, 0, 48, 80}, Color(1, 0, 0)),       // the canvas's top-left tenth
        UiQuad::FromRect({432, 720, 48, 80}, Color(1, 1, 0)),   // its bottom-right tenth
        UiQuad::FromRect({-480, 0, 480, 800}, Color(1, 0, 1)),  // wholly left of the canvas
    };
    renderer->BeginFrame(box, Color(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(renderer->windowView(), box.view);
    renderer->DrawScene(world, {});
    renderer->DrawScene(inset, {});
    renderer->DrawUi(quads, {480, 800});
    const test::Frame frame = test::Capture(*renderer);
    renderer->EndFrame();
    ASSERT_EQ(frame.width, 200);

    for (auto [x, y] : {std::pair{2, 50}, {69, 50}, {130, 50}, {197, 2}, {197, 97}})
        EXPECT_TRUE(ColorNear(frame.At(x, y), {0.2f, 0.2f, 0.2f})) << "bar at " << x << ", " << y;
    EXPECT_TRUE(ColorNear(frame.At(100, 20), {0, 0, 1})) << "the picture";
    EXPECT_TRUE(ColorNear(frame.At(110, 60), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(frame.At(80, 80), {0, 1, 0})) << "the inset is the picture's lower-left quarter";
    EXPECT_TRUE(ColorNear(frame.At(101, 52), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(frame.At(98, 48), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(frame.At(72, 3), {1, 0, 0})) << "the canvas's top-left corner";
    EXPECT_TRUE(ColorNear(frame.At(128, 97), {1, 1, 0})) << "the canvas's bottom-right corner";
}

}  // namespace
}  // namespace render
