// The accessibility page and what it changes in a run, drawn by the game itself and kept as
// CI artifacts: the page in English, Arabic, Japanese, German and Vietnamese
// (screenshots/accessibility-page-XX.png), a crash with less motion and large text
// (accessibility-less-motion.png), and a run with the sound cues on, where the chaser's cue is
// drawn clear of the hero and of the score and coins at the top (accessibility-sound-cue.png;
// the same frame without the cue, accessibility-sound-cue-off.png, differs only inside the cue).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/RectTransform.h"

namespace {

template <class Done>
bool StepUntil(app::GameHost& host, float seconds, Done done) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (done()) return true;
        host.Step(1 / 60.0f);
    }
    return done();
}

void Wait(app::GameHost& host, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i)
        host.Step(1 / 60.0f);
}

// Pixels that differ clearly inside a rectangle in canvas units from the top left.
int Changed(const render::Image& a, const render::Image& b, float x0, float y0, float x1, float y1) {
    const float sx = float(a.width) / 480, sy = float(a.height) / 800;
    int changed = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* p = a.Pixel(x, y);
            const std::uint8_t* q = b.Pixel(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 60) ++changed;
        }
    return changed;
}

class AccessibilityScreen : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kd-access-XXXXXX";
        data = ::mkdtemp(tmpl);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = seed;
        render::test::UseOffscreenDriverWithoutDisplay();
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        ASSERT_TRUE(StepUntil(*host, 10, [] { return app::ObjectState("ContainMainGame") == "active"; }));
        Wait(*host, 5);
        if (host->OpenWindow(false, error)) render::test::KeepLoadedLibrariesMapped();
        std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(data);
    }
    // False (and the test skipped) where there is no GL context.
    bool Shot(const std::string& name) {
        std::string error;
        if (host->Screenshot(std::string(KD_SCREENSHOT_DIR) + "/" + name, error)) return true;
        skipped = error;
        return false;
    }
    void Click(const char* name) {
        std::string error;
        ASSERT_TRUE(app::ClickButtonNamed(name, error)) << error;
        Wait(*host, 0.5f);
    }
    void Play() {
        Modules::gameGuide = "NO";
        Click("ClickPlayGame");
        ASSERT_TRUE(StepUntil(*host, 5, [] { return Modules::statusGame == StatusGame::play; }));
    }

    int seed = 5;  // the hero, left in the middle lane, crashes within a few seconds
    std::filesystem::path data;
    std::unique_ptr<app::GameHost> host;
    std::string skipped;
};

TEST_F(AccessibilityScreen, ThePageInFiveLanguages) {
    for (const int lang : {0, 6, 7, 3, 10}) {
        Modules::indexLanguage = lang;
        Click("ButtonSettingClick");
        Click("ButtonControlsClick");
        ASSERT_EQ(app::ObjectState("ContainMainGame/Dialogs/MesControls"), "active");
        const char* codes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
        if (!Shot(std::string("accessibility-page-") + codes[lang] + ".png")) GTEST_SKIP() << skipped;
        Click("ButtonCloseControls");
        Click("ButtonCloseMessage");
    }
}

TEST_F(AccessibilityScreen, ACrashWithLessMotion) {
    Modules::reducedMotion = 1;
    Modules::largeText = 1;
    Modules::ApplyLargeText();
    Play();
    ASSERT_TRUE(StepUntil(*host, 60, [] { return Modules::statusGame == StatusGame::over; })) << "no crash";
    Wait(*host, 0.05f);
    const auto* view = Modules::MainCamera()->GetComponent<render::SceneCamera>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->viewOffset, engine::Vec3{}) << "the picture shakes";
    const bool shot = Shot("accessibility-less-motion.png");
    Modules::largeText = 0;
    Modules::ApplyLargeText();
    if (!shot) GTEST_SKIP() << skipped;
}

// A seed whose first seconds leave the hero room to run into the wall.
class AccessibilityScreenSeed3 : public AccessibilityScreen {
protected:
    AccessibilityScreenSeed3() { seed = 3; }
};

TEST_F(AccessibilityScreenSeed3, TheChasersCueStaysClearOfTheHeroAndTheScore) {
    Modules::showSoundCues = 1;
    Play();
    Wait(*host, 1.5f);
    // The chaser starts near and falls back after a while; sent back at once here.
    Modules::distanceEnemy = 2;
    Wait(*host, 0.5f);
    // Into the wall on the left: a stumble, and the chaser comes near from behind.
    input::Input::QueueSwipe(input::Swipe::left);
    Wait(*host, 0.6f);
    input::Input::QueueSwipe(input::Swipe::left);
    ASSERT_TRUE(StepUntil(*host, 1, [] { return Modules::distanceEnemy == 1; })) << "no stumble";
    Wait(*host, 0.1f);
    const std::string cue = "ContainMainGame/Dialogs/SoundCues/CueBehind";
    ASSERT_EQ(app::ObjectState(cue), "active");
    std::string text;
    std::string error;
    ASSERT_TRUE(app::LabelText(cue + "/Text", text, error)) << error;
    EXPECT_EQ(text, "Chaser near!");
    if (!Shot("accessibility-sound-cue.png")) GTEST_SKIP() << skipped;
    engine::GameObject* panel =
        Modules::containMainGame.get()->FindChild("Dialogs")->FindChild("SoundCues")->FindChild("CueBehind");
    panel->SetActive(false);
    ASSERT_TRUE(Shot("accessibility-sound-cue-off.png"));
    panel->SetActive(true);

    const auto on = render::Image::Load(std::string(KD_SCREENSHOT_DIR) + "/accessibility-sound-cue.png");
    const auto off = render::Image::Load(std::string(KD_SCREENSHOT_DIR) + "/accessibility-sound-cue-off.png");
    ASSERT_TRUE(on && off);
    const ui::Rect r = ui::GetRect(*panel)->CanvasRect();  // y up from the bottom
    const float x0 = r.x, x1 = r.x + r.width, y0 = 800 - (r.y + r.height), y1 = 800 - r.y;
    EXPECT_GT(Changed(*on, *off, x0, y0, x1, y1), int(r.width * r.height) / 4) << "the cue is not drawn";
    EXPECT_EQ(Changed(*on, *off, 0, 0, 480, y0 - 2), 0) << "something above the cue changed";
    // The hero runs in the middle of the lower half; the cue lies below it, past the item
    // button in the bottom left.
    EXPECT_GT(y0, 640) << "the cue reaches up into the hero";
    EXPECT_GT(x0, 120) << "the cue reaches into the item button";
}

}  // namespace
