// The banner strip along the top of the screen and what the game lays out around it: while the
// desktop's house banner shows, every label and button of the menu, the run and the pages lies
// below it. The run with the banner and the guide, and the settings opened from the pause, are
// kept as screenshots (screenshots/run-banner-guide.png, pause-settings.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "pages/PageMainGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SceneComponents.h"
#include "platform/sdk/ads/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/ADSController.h"
#include "shop/ButtonItemBuy.h"

namespace {

using engine::GameObject;

// Boots a headless game, steps it in fixed frames and compares rectangles in canvas units, so the
// layout checks need no picture. The fixture boots to the menu, installs the house ads and
// requests the banner; a test then clicks buttons by name and hands the visible root to
// ExpectNothingCovered, which looks the banner up afresh and lists what overlaps it. Two more
// tests use the same fixture: one projects the hero's head onto the canvas to compare it with the
// guide's prompt, the other plays bonus boxes and reads the consumable buttons. Run state lives in
// the Modules statics, so those two set their counts before clicking play.
constexpr float kFrame = 1.0f / 60.0f;

// Multiplies the alpha of every CanvasGroup from the object up to its root, as nested fades
// combine: 0.5 inside 0.5 gives 0.25. A faded-out panel can still be active, so the active flag
// alone would not tell that it is invisible.
float AlphaOf(const GameObject& go) {
    float alpha = 1;
    for (const GameObject* p = &go; p; p = p->parent())
        if (const auto* group = p->GetComponent<ui::CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}

std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const GameObject* p = go.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect. A label
// whose top is at 750 passes under a banner that begins at 750, since 750 > 750 is false.
bool Intersect(const ui::Rect& a, const ui::Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

class BannerHud : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kd-banner-XXXXXX";
        // mkdtemp writes the final name into the array, which is why the template is not a string
        // literal. Each test gets its own directory and so starts without another test's saves.
        data = ::mkdtemp(tmpl);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 5;
        render::test::UseOffscreenDriverWithoutDisplay();
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Wait(7);
        // The desktop game's own ads, as the windowed game has them.
        ads::SetBackend(std::make_unique<ads::HouseAds>());
        ASSERT_TRUE(ADSController::Instance);
        // Requested only after the backend is set, so that the request reaches the house ads. The
        // second of waiting that follows gives the banner time to appear before a test measures
        // it.
        ADSController::Instance->RequestBanner();
        Wait(1);
    }
    void TearDown() override {
        // The backend is global and would outlast the fixture, so it is cleared here. The host
        // goes next, and the directory last, once no running game is using it.
        ads::SetBackend(nullptr);
        host.reset();
        std::filesystem::remove_all(data);
    }
    void Wait(float seconds) {
        // Adding 0.5 rounds to the nearest frame. The division 0.6 / (1/60) can land just below
        // 36, and plain truncation would then step 35 frames.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            host->Step(kFrame);
    }
    // The wait after a click lets the opened or closed dialog settle before it is measured. A
    // failed assert leaves only this helper, so the test records the failure and carries on.
    void Click(const char* name) {
        std::string error;
        ASSERT_TRUE(app::ClickButtonNamed(name, error)) << error;
        Wait(0.6f);
    }

    // The banner on the screen, in canvas units.
    static bool BannerRect(ui::Rect& out) {
        // The banner hangs under a root canvas of its own, not under the game's containers, so the
        // search covers the world's roots. When it is missing or hidden the result is false and
        // `out` is left untouched.
        const GameObject* banner = nullptr;
        for (GameObject* root : engine::World::Current().rootObjects())
            if (root->name == ads::HouseAds::kCanvasName) banner = root->FindDescendant("HouseAdBanner");
        if (!banner || !banner->activeInHierarchy()) return false;
        out = ui::GetRect(*banner)->CanvasRect();
        return true;
    }

    // The labels with text and the buttons shown under `root` whose rectangles reach into the
    // banner.
    static std::vector<std::string> Covered(const GameObject& root, const ui::Rect& banner) {
        std::vector<std::string> covered;
        std::vector<ui::Graphic*> graphics;
        root.GetComponentsInChildren(graphics);
        for (const ui::Graphic* g : graphics) {
            const GameObject& go = g->gameObject();
            if (!g->isActiveAndEnabled() || AlphaOf(go) < 0.05f) continue;
            const auto* label = dynamic_cast<const ui::Label*>(g);
            // Only text and tappable things count. Backgrounds and other plain graphics may reach
            // under the banner, and so may an empty label, because the player loses nothing there.
            const bool shown = (label && !label->text.empty()) || go.GetComponent<ui::Button>();
            if (!shown) continue;
            if (const ui::RectTransform* rt = ui::GetRect(go); rt && Intersect(rt->CanvasRect(), banner))
                covered.push_back(PathOf(go));
        }
        return covered;
    }

    void ExpectNothingCovered(const char* screen, const engine::Ref<GameObject>& root) {
        SCOPED_TRACE(screen);
        ui::Rect banner;
        ASSERT_TRUE(BannerRect(banner)) << "the banner shows";
        const GameObject* go = root.get();
        // A hidden or destroyed root would have nothing to cover and would pass without proving
        // anything, so it must be live and active first.
        ASSERT_TRUE(go && go->activeInHierarchy());
        const std::vector<std::string> covered = Covered(*go, banner);
        std::string all;
        for (const std::string& c : covered)
            all += "\n  " + c;
        EXPECT_TRUE(covered.empty()) << "under the banner:" << all;
    }

    void Picture(const char* name) {
        std::string error;
        std::filesystem::create_directories(KD_SCREENSHOT_DIR);
        // Without a GL context the picture is skipped with a printed line, not a failure, because
        // the layout checks do not depend on it.
        if (host->OpenWindow(false, error)) render::test::KeepLoadedLibrariesMapped();
        if (!host->Screenshot(std::string(KD_SCREENSHOT_DIR) + "/" + name, error))
            std::printf("no picture here (%s)\n", error.c_str());
    }

    std::filesystem::path data;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(BannerHud, NothingTheMenuTheRunOrAPageShowsLiesUnderTheBanner) {
    ExpectNothingCovered("menu", Modules::containMainGame);
    EXPECT_FLOAT_EQ(ui::Canvas::reservedTop, 50);

    // The first run: the guide, the pause button, the multiplier and the score.
    Click("ClickPlayGame");
    Wait(2.5f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    ExpectNothingCovered("run", Modules::containMainGame);
    Picture("run-banner-guide.png");

    Click("ButtonPauseGameClick");
    ExpectNothingCovered("pause", Modules::containMainGame);
    Click("ButtonSettingClick");
    ExpectNothingCovered("pause settings", Modules::containMainGame);
    Picture("pause-settings.png");
    // Closing the settings uncovers the pause dialog again, and its home button ends the run. The
    // next clicks need the menu, so the status is checked before going on.
    Click("ButtonCloseMessage");
    Click("ButtonHomeClick");
    Wait(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);

    for (const char* page : {"ButtonShopClick", "ButtonHeroClick", "ButtonRankingClick"}) {
        Click(page);
        Wait(1);
        // All three page containers are tried and the inactive ones passed over, which saves
        // pairing each button with its container.
        for (const engine::Ref<GameObject>* root :
             {&Modules::containShopItem, &Modules::containHeroConstruct, &Modules::containAchievement})
            if (GameObject* go = root->get(); go && go->activeInHierarchy())
                ExpectNothingCovered(page, *root);
        // Each page's home button leads back to the menu.
        Click("ButtonGoHomeClick");
        Wait(1);
    }

    // Once the banner goes, the canvases have the whole screen again.
    ADSController::Instance->DestroyBanner();
    Wait(0.2f);
    EXPECT_FLOAT_EQ(ui::Canvas::reservedTop, 0);
}

// The height on the canvas (from the bottom) at which the main camera shows a world point.
float CanvasHeightOf(engine::Vec3 p) {
    // Without a camera the result is -1, which can never raise the running maximum that the guide
    // test keeps.
    GameObject* camera = Modules::MainCamera();
    const render::SceneCamera* view = camera ? camera->GetComponent<render::SceneCamera>() : nullptr;
    if (!view) return -1;
    const render::Camera c = view->Describe();
    // The projection uses the canvas's reference proportions, not the window's, so the result
    // compares directly with CanvasRect values.
    const engine::Mat4 m =
        c.ProjectionMatrix(ui::Canvas::kReferenceWidth / ui::Canvas::kReferenceHeight) * c.view;
    const float y = m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2) * p.z + m.At(1, 3);
    const float w = m.At(3, 0) * p.x + m.At(3, 1) * p.y + m.At(3, 2) * p.z + m.At(3, 3);
    // After the division by w the height runs from -1 at the bottom to 1 at the top. A value of
    // 0.2 becomes 0.6, which is six tenths of the canvas height.
    return (y / w * 0.5f + 0.5f) * ui::Canvas::kReferenceHeight;
}

TEST_F(BannerHud, TheGuidesPromptStaysAboveTheHeroThroughEveryGuidedMoveAndShowsTheHeadStart) {
    // Set before play is clicked, so that the run has a head start button for the icon comparison
    // at the end.
    Modules::totalHeadStart = 2;
    Click("ClickPlayGame");
    Wait(2.5f);
    ASSERT_EQ(Modules::gameGuide, "YES");
    GameObject* guide = Modules::panelGameGuide.get();
    ASSERT_TRUE(guide && guide->activeInHierarchy());
    auto* hero =
        Modules::mainCharacter.get() ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    ASSERT_TRUE(hero);
    const float guideBottom = ui::GetRect(*guide)->CanvasRect().y;

    float highest = 0;
    // Samples every frame, not just the end of a move, because the jump's peak falls in between.
    // The head is taken as 2.5 units above the feet.
    const auto watch = [&](float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            host->Step(kFrame);
            const engine::Vec3 feet = hero->transform().position();
            highest = std::max(highest, CanvasHeightOf(feet + engine::Vec3{0, 2.5f, 0}));
        }
    };
    watch(0.5f);
    // The guide takes the moves in this order, and each watch lets one finish before the next
    // begins. Four moves bring stepGuide to 4.
    hero->MoveLeft(true);
    watch(1.2f);
    hero->MoveRight(true);
    watch(1.2f);
    hero->MoveUp(true);
    watch(1.5f);
    hero->MoveDown(true);
    watch(1.5f);
    EXPECT_EQ(Modules::stepGuide, 4);
    // Guards the next check: had no frame given a height, `highest` would still be 0 and would
    // pass as below the prompt.
    EXPECT_GT(highest, 0);
    EXPECT_LT(highest, guideBottom) << "the hero's head, even at the top of the jump, stays below the prompt";

    // The board asked for at step 4, then the prompt asks for a head start with its button's picture.
    hero->UseSkis();
    Wait(0.5f);
    ASSERT_EQ(Modules::stepGuide, 5);
    auto* icon = guide->FindDescendant("IconItemBuy")->GetComponent<ui::Image>();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->enabled());
    const GameObject* button = Modules::containButtonBuy->transform().GetChild(0);
    ASSERT_TRUE(button);
    EXPECT_EQ(icon->sprite, button->FindChild("Icon")->GetComponent<ui::Image>()->sprite);
    Picture("run-guide-head-start.png");
}

}  // namespace

namespace {

// The counts the run's consumable buttons show, by their code.
std::map<std::string, std::string> ButtonCounts() {
    std::map<std::string, std::string> counts;
    for (GameObject* b : Modules::containButtonBuy->transform().children())
        if (!b->IsDestroyed())
            if (const auto* item = b->GetComponent<ButtonItemBuy>())
                counts[item->codeItem] = b->FindChild("Number")->GetComponent<ui::Label>()->text;
    return counts;
}

TEST_F(BannerHud, HeadStartsAndBoostersWonOnTheBonusRoadRebuildTheRunsButtons) {
    Modules::gameGuide = "NO";
    Modules::totalHeadStart = 0;
    Modules::totalScoreBooster = 1;
    Click("ClickPlayGame");
    Wait(2.5f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(ButtonCounts(), (std::map<std::string, std::string>{{"scoreBooster", "1"}}));
    auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
    // Bonus boxes until one pays head starts (each box ends the road; the next one starts it).
    for (int i = 0; i < 40 && Modules::totalHeadStart == 0; ++i) {
        Modules::statusGame = StatusGame::play;
        Modules::useBonus = true;
        hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
        host->Step(kFrame);
    }
    // The count began at 0 and the loop stops at the first payout, so 10 is exactly one prize.
    ASSERT_EQ(Modules::totalHeadStart, 10);
    Wait(0.2f);
    const auto counts = ButtonCounts();
    EXPECT_EQ(counts.at("headStart"), "10");
    // Compared with the live total, not with 1, because boxes opened along the way may have paid
    // boosters too.
    EXPECT_EQ(counts.at("scoreBooster"), std::to_string(Modules::totalScoreBooster));
}

}  // namespace
