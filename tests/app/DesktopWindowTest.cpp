// The desktop game's window feel, on the whole game headless: a run pauses with its dialog when
// the window loses the focus, and mouse drags and double clicks in a letterboxed window are the
// page's swipes and double tap.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleSession.h"
#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "pages/PageMainGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEvents.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.dataDir = data.str();
        options.seed = 11;
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Wait(5);
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    }
    void TearDown() override { host.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host->Step(kFrame);
    }
    void Wait(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
    void Click(const char* name) {
        std::string error;
        ASSERT_TRUE(app::ClickButtonNamed(name, error)) << error;
    }
    void StartRun() {
        Click("ClickPlayGame");
        Wait(2);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
    // What the window does when it loses the focus.
    static void LoseFocus() {
        ASSERT_TRUE(input::Input::onFocusLost);
        input::Input::onFocusLost();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& box) { return box.get() && box->activeSelf(); }

    TempDataDir data;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(DesktopWindowTest, LosingTheFocusInARunOpensThePauseDialogAndItsCountdownResumes) {
    PageMainGame* page = PageMainGame::Current();
    ASSERT_TRUE(page);
    LoseFocus();
    Frames(2);
    EXPECT_FALSE(Shown(page->mesPauseGame)) << "no pause on the menu";
    EXPECT_EQ(engine::Time::timeScale, 1);

    StartRun();
    LoseFocus();
    Frames(1);
    EXPECT_TRUE(Shown(page->mesPauseGame));
    EXPECT_EQ(engine::Time::timeScale, 0);
    Wait(1);      // the dialog has opened
    LoseFocus();  // again, over the open dialog: nothing more
    Click("ButtonCloseClick");
    Wait(1);
    EXPECT_FALSE(Shown(page->mesPauseGame));
    ASSERT_TRUE(Shown(page->mesCountTime));
    LoseFocus();  // the countdown is a dialog too: the pause dialog does not come over it
    Frames(1);
    EXPECT_FALSE(Shown(page->mesPauseGame));
    Wait(4);
    EXPECT_FALSE(Shown(page->mesCountTime));
    EXPECT_EQ(engine::Time::timeScale, 1) << "the countdown gave the run back";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// A 1280 x 800 window on a 2x screen: the picture is window x 400 to 880, one canvas unit per
// window unit.
TEST_F(DesktopWindowTest, MouseDragsInALetterboxedWindowAreSwipesAndADoubleClickIsTheDoubleTap) {
    Modules::gameGuide = "NO";  // the first-run guide would hold the board back
    StartRun();
    PageMainGame* page = PageMainGame::Current();
    ASSERT_TRUE(page);
    input::WindowEvents window;
    window.windowWidth = 1280;
    window.windowHeight = 800;
    window.drawableWidth = 2560;
    window.drawableHeight = 1600;
    input::WindowPointer pointer;
    const Vec2 start{640, 450};  // the canvas's (240, 450), over the run's touch surface

    struct Case {
        Vec2 drag;  // window units
        const char* swipe;
    };
    const Case cases[] = {{{-55, 0}, "left"},
                          {{55, 0}, "right"},
                          {{0, -55}, "up"},
                          {{0, 55}, "down"},
                          {{-40, 0}, ""}};  // short of the page's 48 units
    for (const Case& c : cases) {
        pointer.Down(window, start);
        Frames(1);
        pointer.Move(window, start + c.drag * 0.5f);
        Frames(1);
        pointer.Move(window, start + c.drag);
        Frames(1);
        EXPECT_EQ(page->oldSwipe, c.swipe) << c.drag.x << ", " << c.drag.y;
        pointer.Up(window, start + c.drag);
        Frames(1);
        Wait(1);  // past the double-tap time and the move
    }

    ASSERT_GT(Modules::totalSkis, 0);
    EXPECT_FALSE(Modules::useSkis);
    for (int click = 0; click < 2; ++click) {
        pointer.Down(window, start);
        Frames(1);
        pointer.Up(window, start);
        Frames(2);
    }
    EXPECT_TRUE(Modules::useSkis) << "the double click rode the board";
}

}  // namespace
