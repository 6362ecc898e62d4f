// The mouse in a window of another shape than the picture: what reaches the game in canvas
// units, and what a press on a bar does (nothing).
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/SdlEvents.h"

namespace input {
namespace {

using engine::Vec2;

struct Step {
    PointerStep step;
    Vec2 position;
};

// A 1280 x 800 window on a 2x screen (2560 x 1600 pixels): the picture is 960 x 1600 pixels
// from x = 800, that is window x 400 to 880, and one canvas unit is one window unit.
class WindowPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        window.windowWidth = 1280;
        window.windowHeight = 800;
        window.drawableWidth = 2560;
        window.drawableHeight = 1600;
        Input::onPointer = [this](long, PointerStep step, Vec2 p) { steps.push_back({step, p}); };
    }
    void TearDown() override {
        Input::onPointer = nullptr;
        Input::Reset();
    }

    WindowEvents window;
    WindowPointer pointer;
    std::vector<Step> steps;
};

TEST_F(WindowPointerTest, APressOnABarIsDroppedWithItsDragAndRelease) {
    pointer.Down(window, {200, 400});  // the left bar
    pointer.Move(window, {640, 400});
    pointer.Up(window, {640, 400});     // released over the picture: still no click
    pointer.Down(window, {1000, 100});  // the right bar
    pointer.Up(window, {1000, 100});
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(WindowPointerTest, ADragThatLeavesThePictureKeepsItsLengthAndEnds) {
    pointer.Down(window, {420, 400});
    pointer.Move(window, {390, 400});  // onto the left bar
    pointer.Move(window, {360, 400});
    pointer.Up(window, {350, 400});
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].step, PointerStep::down);
    EXPECT_EQ(steps[0].position, (Vec2{20, 400}));
    EXPECT_EQ(steps[2].step, PointerStep::move);
    EXPECT_EQ(steps[2].position, (Vec2{-40, 400}));
    EXPECT_EQ(steps[3].step, PointerStep::up);
    EXPECT_EQ(steps[3].position, (Vec2{-50, 400}));
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(WindowPointerTest, WindowPointsGoThroughTheDrawableLetterbox) {
    Vec2 canvas;
    ASSERT_TRUE(WindowPointer::ToCanvas(window, {640, 400}, canvas));
    EXPECT_EQ(canvas, (Vec2{240, 400}));
    EXPECT_FALSE(WindowPointer::ToCanvas(window, {399, 400}, canvas));
    // Without a drawable size the window's own size is the drawable.
    WindowEvents plain;
    plain.windowWidth = 480;
    plain.windowHeight = 1000;
    ASSERT_TRUE(WindowPointer::ToCanvas(plain, {240, 899}, canvas));
    EXPECT_EQ(canvas, (Vec2{240, 799}));
    EXPECT_FALSE(WindowPointer::ToCanvas(plain, {240, 900}, canvas)) << "the bar below the picture";
}

}  // namespace
}  // namespace input
