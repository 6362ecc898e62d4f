// The main page on a small scene: a page root with its camera (the page, the menu swoop), the
// menu and run interfaces, a consumable-button template, a guide panel and two dialogs; the cast
// is one hero template and one chaser template.
#include <gtest/gtest.h>

#include "content/MainPage.h"
#include "core/ModulesTestSupport.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "pages/PageMainGame.h"
#include "platform/engine/Animator.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shop/ButtonItemBuy.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// The length of one simulated frame. Waits in these tests are whole numbers of such frames, so the
// outcome does not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Drives PageMainGame on a hand-built scene, from the menu through the start phase into play.
// SetUp builds the objects with the camera inactive, fills in the page's fields and the cast, and
// activates the camera last. Tests then either call the page's input and click methods directly or
// press the back key, and step the world with Frames. Results are read from the page, its panels
// and the shared Modules fields.
class MainPageTest : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // Input state is static and would otherwise carry over from an earlier test.
        input::Input::Reset();
        root = engine::CreateObject("ContainMainGame");
        camera = engine::CreateObject("MainCamera", engine::CreateObject("CamContent", root));
        camera->tag = "MainCamera";
        camera->SetActive(false);  // created like a scene: the page wakes with its fields set
        // The swoop is needed for more than looks: its first frame calls StartMainGame, so without
        // an animator and its controller a tap on play would not lead into a run.
        camera->AddComponent<engine::Animator>()->controller = content::MenuCameraController();
        page = camera->AddComponent<PageMainGame>();
        page->containMainGame = root;
        page->containUIMenu = engine::CreateObject("ContainUIMenu", root);
        page->containUIPlay = engine::CreateObject("ContainUIPlay", root);
        page->containButtonBuy = engine::CreateObject("ContainButtonBuy", page->containUIPlay.get());
        page->containMesItems = engine::CreateObject("ContainMesItems", page->containUIPlay.get());

        GameObject* guide = engine::CreateObject("PanelGameGuide", page->containUIPlay.get());
        engine::CreateObject("TextGuide", guide)->AddComponent<ui::Label>();
        // Starts closed, so finding it open later proves that the run's start opened it.
        guide->SetActive(false);
        page->panelGameGuide = guide;
        page->mesSetting = Dialog("MesSetting");
        page->mesPauseGame = Dialog("MesPauseGame");
        page->mesSaveMeBox = Dialog("MesSaveMeBox");

        GameObject* button = engine::World::Current().CreateTemplate("PanelShowBuyItems");
        button->AddComponent<ButtonItemBuy>();
        // The child names matter: the button test finds the count by "Number" and the lock by
        // "IconLock".
        engine::CreateObject("Icon", button)->AddComponent<ui::Image>();
        engine::CreateObject("Number", button)->AddComponent<ui::Label>();
        engine::CreateObject("IconLock", button)->AddComponent<ui::Image>();
        page->panelShowBuyItems = button;

        heroTemplate = engine::World::Current().CreateTemplate("Hero");
        heroTemplate->AddComponent<HeroController>()->idHero = "001";
        GameObject* chaser = engine::World::Current().CreateTemplate("Chaser");
        chaser->AddComponent<EnemyController>();
        page->enemyLeft = chaser;
        // A cast of one, with the code "001". Tests that need a second hero or none replace the
        // list before the page makes the character.
        Modules::listHeroUse = {heroTemplate};
        camera->SetActive(true);
    }

    // Makes a closed box under the page's root. It has no dialog component, so tests can only see
    // whether the page opens it.
    GameObject* Dialog(std::string_view name) {
        GameObject* box = engine::CreateObject(name, root);
        box->SetActive(false);
        return box;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input steps before the world, so a back key pressed between two calls is seen by the
            // page in the very next frame.
            input::Input::BeginFrame();
            world.Frame(kFrame);
        }
    }
    // Adding a half rounds to the nearest frame. A quotient that falls just below a whole number
    // would otherwise lose one: 0.5 s is meant to give 30 frames, not 29.
    void FramesFor(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }

    // Taps play and runs until the start phase is over.
    void StartRun() {
        Frames(1);  // creation, start: the menu
        page->ClickPlayGame(true);
        FramesFor(0.5f);
    }

    GameObject* root = nullptr;
    GameObject* camera = nullptr;
    GameObject* heroTemplate = nullptr;
    PageMainGame* page = nullptr;
};

// The expected values follow 60 - sensitivity / 5, rounded to a whole number: 60 gives 48, 57
// gives 48.6 and so 49, 52 gives 49.6 and so 50. The middle setting, 50, keeps the authored length
// of 50.
TEST_F(MainPageTest, SensitivityMovesBothSwipeThresholdsFromTheirAuthoredLength) {
    struct Case {
        int sensitivity;
        float threshold;
    };
    for (Case c :
         {Case{60, 48}, Case{0, 60}, Case{100, 40}, Case{50, 50}, Case{57, 49}, Case{52, 50}, Case{75, 45}}) {
        Modules::valueSensitivity = c.sensitivity;
        // No frame runs inside the loop, so the call itself has to write both thresholds on the
        // page.
        Modules::UpdateValueSensitivity();
        EXPECT_EQ(page->minSwipeDistX, c.threshold) << c.sensitivity;
        EXPECT_EQ(page->minSwipeDistY, c.threshold) << c.sensitivity;
    }
    // The page's creation applies the loaded setting.
    Frames(1);
    // The authored length stays as it was after all the changes. Thresholds are worked out from it
    // and not from the previous threshold, so repeated changes do not add up.
    EXPECT_EQ(page->originSwipeDistX, 50);
}

TEST_F(MainPageTest, ASwipeIsRecognisedPastTheThresholdAndADiagonalCountsAsVertical) {
    Frames(1);
    ASSERT_EQ(page->minSwipeDistX, 48);  // the default sensitivity 60
    struct Case {
        Vec2 move;
        const char* direction;  // "" none
    };
    const Vec2 from{240, 400};
    // The threshold must be passed, not just reached: 49 is a swipe and 48 is none. The larger
    // axis decides, so (60, 30) is "right", and equal lengths go to the vertical, so (49, 49) is
    // "up". For (30, 48) neither axis is past 48. Upward is positive y.
    for (Case c : {Case{{49, 0}, "right"}, Case{{-49, 0}, "left"}, Case{{48, 0}, ""}, Case{{0, 49}, "up"},
                   Case{{0, -49}, "down"}, Case{{0, 48}, ""}, Case{{49, 49}, "up"}, Case{{-60, -60}, "down"},
                   Case{{60, 30}, "right"}, Case{{30, 48}, ""}}) {
        page->InputButtonDown(from);
        page->InputButtonStay(from + c.move);
        EXPECT_EQ(page->oldSwipe, c.direction) << c.move.x << "," << c.move.y;
        // firstSwipe stays true until a swipe is recognised, so a move that is too short leaves it
        // set.
        EXPECT_EQ(page->firstSwipe, std::string(c.direction).empty());
        page->InputButtonUp();
        EXPECT_EQ(page->oldSwipe, "");
        FramesFor(0.3f);  // no double taps between the cases
    }
}

TEST_F(MainPageTest, OneTouchGivesOneSwipeAndOnlyTheFirstSinceTheReleaseMayBuffer) {
    Frames(1);
    page->InputButtonDown({240, 400});
    page->InputButtonStay({300, 400});
    page->InputButtonStay({100, 400});  // the same touch dragged back: no second swipe
    EXPECT_EQ(page->oldSwipe, "right");
    // A new touch before the release was seen: the swipe since the release is still "right", so
    // the next one would not be buffered by the hero.
    FramesFor(0.3f);
    // No release came before this press. The press makes firstSwipe true again but leaves oldSwipe
    // alone, which is how a later swipe can tell that another one came before it since the
    // release.
    page->InputButtonDown({240, 400});
    EXPECT_TRUE(page->firstSwipe);
    EXPECT_EQ(page->oldSwipe, "right");
    // 100 pixels down from the new starting point. The distance is measured from the latest press,
    // so the new touch may swipe again.
    page->InputButtonStay({240, 300});
    EXPECT_EQ(page->oldSwipe, "down");
    page->InputButtonUp();
    EXPECT_EQ(page->oldSwipe, "");
}

TEST_F(MainPageTest, ASecondTapSoonAndCloseIsADoubleTapButNotAfterThreeTenths) {
    Frames(1);
    page->InputButtonDown({200, 300});
    page->InputButtonUp();
    FramesFor(0.2f);
    page->InputButtonDown({208, 306});  // 10 reference pixels away
    // A recognised double tap puts the stored position far off the screen, so a third quick tap
    // cannot pair with the second.
    EXPECT_EQ(page->oldTap, Vec2(-1000, -1000)) << "the second tap was a double tap";
    page->InputButtonUp();

    // A long pause keeps the next tap from pairing with those before it.
    FramesFor(0.5f);
    page->InputButtonDown({200, 300});
    page->InputButtonUp();
    FramesFor(0.3f);
    page->InputButtonDown({200, 300});
    // Exactly three tenths is already too late. The tap is then stored as a first tap and can
    // still begin a new pair.
    EXPECT_EQ(page->oldTap, Vec2(200, 300)) << "too late: a new first tap";
    page->InputButtonUp();
    FramesFor(0.1f);
    page->InputButtonDown({212, 300});  // soon enough but 12 pixels away
    // The tap before it, at (200, 300), was recent enough, but 12 pixels is too far where 10 was
    // accepted. The position is stored as a new first tap.
    EXPECT_EQ(page->oldTap, Vec2(212, 300));
}

// Each kind owned gets one button however many are owned: three head starts make one button that
// shows "3". The booster sits at 120 above the head start and drops to 0 when it is alone.
TEST_F(MainPageTest, ConsumableButtonsTakeTheirSlots) {
    struct Case {
        int headStarts, boosters;
        std::vector<std::pair<std::string, float>> buttons;  // code, height
    };
    Frames(1);
    for (const Case& c :
         {Case{1, 1, {{"headStart", 0}, {"scoreBooster", 120}}}, Case{0, 2, {{"scoreBooster", 0}}},
          Case{3, 0, {{"headStart", 0}}}, Case{0, 0, {}}}) {
        Modules::totalHeadStart = c.headStarts;
        Modules::totalScoreBooster = c.boosters;
        // Set to true before each rebuild, so the check at the end of the loop shows that the
        // rebuild takes the permission away, even when no button is made.
        Modules::allowUseHoverbike = true;
        // No frame runs between the cases, so the rebuild has to take the previous buttons out of
        // the container before it returns, or the count below would include them.
        page->ReCreateButtonItemBuys();
        const auto& made = page->containButtonBuy->transform().children();
        // Stops the test on a wrong count, since the loop uses the same index for both lists.
        ASSERT_EQ(made.size(), c.buttons.size()) << c.headStarts << " " << c.boosters;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->GetComponent<ButtonItemBuy>()->codeItem, c.buttons[i].first);
            EXPECT_EQ(made[i]->transform().localPosition().y, c.buttons[i].second);
            const int owned = c.buttons[i].first == "headStart" ? c.headStarts : c.boosters;
            EXPECT_EQ(made[i]->FindChild("Number")->GetComponent<ui::Label>()->text, std::to_string(owned));
            // The head start starts locked until the hero's overhead check frees it.
            EXPECT_EQ(made[i]->FindChild("IconLock")->GetComponent<ui::Image>()->enabled(),
                      c.buttons[i].first == "headStart");
        }
        EXPECT_FALSE(Modules::allowUseHoverbike);
    }
}

TEST_F(MainPageTest, TapToPlayStartsThenPlaysWithTheFirstRunGuide) {
    // One head start is owned, so its button is made and the lock checked further down has
    // something to apply to.
    Modules::totalHeadStart = 1;
    Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());

    page->ClickPlayGame(true);
    // The menu closes in the click itself, while the status changes only when the swoop begins in
    // the next frame.
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    Frames(1);  // the swoop begins and calls StartMainGame
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    EXPECT_TRUE(page->mesAniStart);
    FramesFor(0.2f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(page->containUIPlay->activeSelf());
    EXPECT_TRUE(page->panelGameGuide->activeSelf());
    EXPECT_EQ(page->panelGameGuide->FindChild("TextGuide")->GetComponent<ui::Label>()->text,
              AllLanguages::playSwipeLeft[Modules::indexLanguage]);
    // With the guide shown the chaser's distance is 2; the next test gets 1 without it.
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::allowUseHoverbike) << "the head start is locked";
    // The camera's swoop ends where the follow takes over.
    FramesFor(1.0f);
    EXPECT_TRUE(camera->GetComponent<engine::Animator>()->IsInState("CameraMenuRun"));
}

TEST_F(MainPageTest, WithoutTheGuideTheChaserStaysNear) {
    // Must be set before the run starts, because the start phase decides whether the guide opens.
    Modules::gameGuide = "NO";
    StartRun();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(page->panelGameGuide->activeSelf());
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FALSE(Modules::allowUseHoverbike);  // the consumable buttons lock the head start
}

TEST_F(MainPageTest, TheStoredCharacterIsMadeOrTheFirstOfTheCastWhenItNamesNone) {
    GameObject* second = engine::World::Current().CreateTemplate("HeroB");
    second->AddComponent<HeroController>()->idHero = "002";
    Modules::listHeroUse = {heroTemplate, second};
    Modules::codeHeroUse = "002";
    Frames(1);
    ASSERT_TRUE(Modules::mainCharacter);
    EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, "002");
    EXPECT_TRUE(page->createEnemyLeft);

    Modules::codeHeroUse = "077";
    // The reset makes the character again at once, without a frame. "077" matches no hero in the
    // cast, so the first entry, "001", is used.
    page->ResetGame();
    ASSERT_TRUE(Modules::mainCharacter);
    EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, "001");

    // No cast at all: no hero, and the run still starts.
    Modules::listHeroUse.clear();
    // An empty cast must also remove the hero made by the reset before, or the page would run on
    // with a stale character.
    page->ResetGame();
    EXPECT_FALSE(Modules::mainCharacter);
    page->ClickPlayGame(false);
    FramesFor(0.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(MainPageTest, TheBackKeyOpensSettingsOnTheMenuPausesARunAndWaitsForAnOpenDialog) {
    Frames(1);
    // The page did not open this box itself: a dialog being active is enough to hold back the key.
    page->mesSaveMeBox->SetActive(true);
    input::Input::PressBack();
    Frames(1);
    EXPECT_FALSE(page->mesSetting->activeSelf()) << "a dialog is open";
    page->mesSaveMeBox->SetActive(false);
    input::Input::PressBack();
    Frames(1);
    EXPECT_TRUE(page->mesSetting->activeSelf());
    // Closed again by hand, because an open settings box would also hold back the key later in the
    // test.
    page->mesSetting->SetActive(false);

    page->ClickPlayGame(true);
    FramesFor(0.5f);
    // Stops here if the run has not begun, since the checks below are about pausing one.
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Modules::startViewOnline = true;  // a two-player race cannot be paused
    input::Input::PressBack();
    Frames(1);
    EXPECT_FALSE(page->mesPauseGame->activeSelf());
    Modules::startViewOnline = false;
    input::Input::PressBack();
    Frames(1);
    EXPECT_TRUE(page->mesPauseGame->activeSelf());
}

}  // namespace
