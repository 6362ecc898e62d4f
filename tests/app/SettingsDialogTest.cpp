// The settings dialog on the whole game headless: the sensitivity slider, dragged with the
// pointer, changes the swipe length of the very next gesture.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleSession.h"
#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/ButtonLanguage.h"
#include "pages/PageMainGame.h"
#include "platform/engine/Time.h"
#include "platform/input/SdlEvents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.dataDir = data.str();
        options.seed = 12;
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Wait(7);  // the loading scene builds the pools, then the menu settles
        window.windowWidth = window.drawableWidth = 480;
        window.windowHeight = window.drawableHeight = 800;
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
        Wait(0.6f);
    }
    // A press and release at a point of the canvas (from the top left).
    void Tap(Vec2 at) {
        pointer.Down(window, at);
        Frames(1);
        pointer.Up(window, at);
        Frames(1);
    }
    // A drag to the left of `length` canvas units over the run's touch surface; the swipe the
    // page saw.
    std::string DragLeft(float length) {
        const Vec2 start{300, 450};
        pointer.Down(window, start);
        Frames(1);
        pointer.Move(window, start + Vec2{-length * 0.5f, 0});
        Frames(1);
        pointer.Move(window, start + Vec2{-length, 0});
        Frames(1);
        const std::string seen = PageMainGame::Current()->oldSwipe;
        pointer.Up(window, start + Vec2{-length, 0});
        Wait(1);
        return seen;
    }

    TempDataDir data;
    std::unique_ptr<app::GameHost> host;
    input::WindowEvents window;
    input::WindowPointer pointer;
};

TEST_F(SettingsDialog, TheSensitivitySliderChangesTheSwipeLengthOfTheNextGesture) {
    PageMainGame* page = PageMainGame::Current();
    ASSERT_TRUE(page);
    ASSERT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(page->minSwipeDistX, 48);

    // The slider runs from x 261 to 449 on its row, 512 from the top.
    Click("ButtonSettingClick");
    Tap({449, 512});
    EXPECT_EQ(Modules::valueSensitivity, 100);
    EXPECT_EQ(page->minSwipeDistX, 40);
    EXPECT_EQ(page->minSwipeDistY, 40);
    Tap({355, 512});
    EXPECT_EQ(Modules::valueSensitivity, 50);
    EXPECT_EQ(page->minSwipeDistX, page->originSwipeDistX) << "the middle leaves the authored length";
    Tap({449, 512});
    Click("ButtonCloseMessage");

    Modules::gameGuide = "NO";
    Click("ClickPlayGame");
    Wait(2);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(DragLeft(44), "left") << "44 units are a swipe at the highest sensitivity";
    EXPECT_EQ(DragLeft(38), "");
}

// Whether a tap at the middle of the dialog's panel lands on the dialog (nothing lies over it).
bool OnTop(engine::GameObject* dialog) {
    engine::GameObject* panel = dialog ? dialog->FindChild("Panel") : nullptr;
    if (!panel) return false;
    for (engine::GameObject* hit = ui::EventSystem::HitTest(ui::GetRect(*panel)->CanvasRect().center()); hit;
         hit = hit->parent())
        if (hit == dialog) return true;
    return false;
}

TEST_F(SettingsDialog, ThePauseOpensTheSettingsOverItAndTheLanguageListRelabelsTheKeysDialog) {
    PageMainGame* page = PageMainGame::Current();
    ASSERT_TRUE(page);
    Modules::gameGuide = "NO";
    Click("ClickPlayGame");
    Wait(2);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Click("ButtonPauseGameClick");
    ASSERT_TRUE(OnTop(page->mesPauseGame.get()));

    // The pause dialog's settings button: the settings lie over the pause, in paused time.
    Click("ButtonSettingClick");
    EXPECT_TRUE(OnTop(page->mesSetting.get()));
    EXPECT_EQ(engine::Time::timeScale, 0);

    // The language row leads to the list, which lies over both.
    Click("ButtonLanguageClick");
    engine::GameObject* list = page->listLanguageBox.get();
    ASSERT_TRUE(list && list->activeInHierarchy());
    EXPECT_TRUE(OnTop(list));
    constexpr int kGerman = 3;
    std::vector<ButtonLanguage*> rows;
    list->GetComponentsInChildren(rows);
    ButtonLanguage* german = nullptr;
    for (ButtonLanguage* row : rows)
        if (row->indexLang == kGerman) german = row;
    ASSERT_TRUE(german);
    german->ClickButton();
    Wait(0.6f);
    EXPECT_EQ(Modules::indexLanguage, kGerman);
    EXPECT_FALSE(list->activeInHierarchy());
    EXPECT_TRUE(OnTop(page->mesSetting.get()));

    // The not-enough-keys dialog's captions follow the language.
    ASSERT_TRUE(page->textButApply.get() && page->textButCancel.get());
    EXPECT_EQ(page->textButApply->text, AllLanguages::menuApply[kGerman]);
    EXPECT_EQ(page->textButCancel->text, AllLanguages::menuCancel[kGerman]);
    engine::GameObject* under = &page->textButApply->gameObject();
    while (under && under != page->mesNotEnoughKey.get())
        under = under->parent();
    EXPECT_TRUE(under) << "the captions are the dialog's own";
}

}  // namespace
