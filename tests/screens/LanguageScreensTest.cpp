// The screens a player meets in a first session, drawn by the game itself (SDL's offscreen
// driver when there is no display) in English, Arabic, Japanese, German and Vietnamese, and
// saved as screenshots/languages/<code>-<screen>.png for looking at: the menu, the first-run
// bonus and the rate dialog over it, the settings, a run with the guide's first prompt, the run without it,
// the pause, save-me, not-enough-keys and countdown dialogs over the run, the score page, and
// the desktop game's house ad page over it; and the same again with the larger text on
// (<code>-large-<screen>.png).
// What each screen says is checked label by label elsewhere (EveryPageLayout); here each
// picture must exist, show the screen it names and be drawn in the language asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "content/GameResources.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/HouseAdLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/sdk/ads/HouseAds.h"
#include "platform/ui/Graphic.h"

namespace {

using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

struct Shown {
    int language;
    const char* code;
    bool largeText = false;  // the player's larger-text setting on
};

std::string NameOf(const Shown& shown) {
    return std::string(shown.code) + (shown.largeText ? "-large" : "");
}

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << NameOf(shown);
}

class LanguageScreens : public ::testing::TestWithParam<Shown> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kd-langshots-XXXXXX";
        data = ::mkdtemp(tmpl);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 11;
        render::test::UseOffscreenDriverWithoutDisplay();
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        // Past the loading screen and its fade.
        Wait(7);
        if (host->OpenWindow(false, error)) render::test::KeepLoadedLibrariesMapped();
        folder = std::filesystem::path(KD_SCREENSHOT_DIR) / "languages";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        host.reset();
        ui::SetTextScale(1);
        std::filesystem::remove_all(data);
    }
    void Wait(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            host->Step(kFrame);
    }
    // Writes the screen as <code>-<name>.png; false (and the test skipped) without GL.
    bool Shot(const std::string& name) {
        const std::string file = (folder / (NameOf(GetParam()) + "-" + name + ".png")).string();
        std::string error;
        if (!host->Screenshot(file, error)) {
            skipped = error;
            return false;
        }
        std::optional<render::Image> image = render::Image::Load(file);
        EXPECT_TRUE(image) << file;
        if (image) shots.push_back({name, *image});
        return true;
    }
    // A dialog opened the way its caller opens it: shown, its opening animation started and its
    // texts filled.
    void Open(const engine::Ref<GameObject>& dialog) {
        GameObject* go = dialog.get();
        ASSERT_TRUE(go);
        go->SetActive(true);
        if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
        go->SendMessageIfHandled("StartShowMessage");
        Wait(0.7f);
    }
    static void Close(const engine::Ref<GameObject>& dialog) {
        if (GameObject* go = dialog.get()) go->SetActive(false);
    }
    // Pixels of the dialogs' card blue in a rectangle of the 480 x 800 canvas from the top left.
    static int Card(const render::Image& image, int x0, int y0, int x1, int y1) {
        const float sx = float(image.width) / 480, sy = float(image.height) / 800;
        int count = 0;
        for (int y = int(float(y0) * sy); y < int(float(y1) * sy); ++y)
            for (int x = int(float(x0) * sx); x < int(float(x1) * sx); ++x) {
                const std::uint8_t* p = image.Pixel(x, y);
                if (std::abs(p[0] - 26) <= 12 && std::abs(p[1] - 36) <= 12 && std::abs(p[2] - 74) <= 12)
                    ++count;
            }
        return count;
    }
    const render::Image* Picture(const std::string& name) const {
        for (const auto& [n, image] : shots)
            if (n == name) return &image;
        return nullptr;
    }

    std::filesystem::path data, folder;
    std::unique_ptr<app::GameHost> host;
    std::vector<std::pair<std::string, render::Image>> shots;
    std::string skipped;
};

TEST_P(LanguageScreens, EveryScreenOfAFirstSessionIsSavedInTheLanguage) {
    const Shown lang = GetParam();
    Modules::indexLanguage = lang.language;
    if (lang.largeText) {
        Modules::largeText = 1;
        Modules::ApplyLargeText();
    }
    if (MainPageSeam* main = Modules::MainPage()) main->ChangeLanguageShown();
    Wait(0.5f);
    if (!Shot("menu")) GTEST_SKIP() << "no GL context here: " << skipped;
    std::string text, error;
    ASSERT_TRUE(app::LabelText("ContainMainGame/ContainUIMenu/TapToPlay/Text", text, error)) << error;
    EXPECT_EQ(text, AllLanguages::menuTapToPlay[lang.language]);

    const PageDialogParts& d = Modules::pageDialogs;
    Open(d.bonusFirstBox);
    Shot("bonus-first");
    Close(d.bonusFirstBox);
    Open(d.rateBox);
    Shot("rate");
    Close(d.rateBox);
    Open(d.mesSetting);
    Shot("settings");
    Close(d.mesSetting);

    // The first run starts with the guide's first prompt.
    ASSERT_TRUE(app::ClickButtonNamed("ClickPlayGame", error)) << error;
    Wait(2.5f);
    ASSERT_EQ(Modules::gameGuide, "YES");
    ASSERT_TRUE(app::LabelText("ContainMainGame/ContainUIPlay/PanelGameGuide/TextGuide", text, error))
        << error;
    EXPECT_EQ(text, AllLanguages::playSwipeLeft[lang.language]);
    Shot("guide");
    if (GameObject* guide = Modules::panelGameGuide.get()) guide->SetActive(false);
    Wait(0.5f);
    Shot("run");

    // The pause dialog and, on resuming, the countdown; then the two crash dialogs over the run.
    ASSERT_TRUE(app::ClickButtonNamed("ButtonPauseGameClick", error)) << error;
    Wait(0.7f);
    Shot("pause");
    ASSERT_TRUE(app::ClickButtonNamed("ButtonCloseClick", error)) << error;
    Wait(1.2f);
    Shot("count-time");
    Wait(3);
    for (const auto& [name, dialog] : std::vector<std::pair<const char*, const engine::Ref<GameObject>*>>{
             {"saveme", &d.mesSaveMeBox}, {"not-enough-keys", &d.mesNotEnoughKey}}) {
        Open(*dialog);
        Shot(name);
        Close(*dialog);
    }
    // The language was switched after start-up: the dialog built before follows it.
    ASSERT_TRUE(app::LabelText("ContainMainGame/Dialogs/MesNotEnoughKey/Panel/TextTitle", text, error))
        << error;
    EXPECT_EQ(text, AllLanguages::heroNotEnough[lang.language]);
    ASSERT_TRUE(app::LabelText("ContainMainGame/Dialogs/MesNotEnoughKey/Panel/ButtonApply/Text", text, error))
        << error;
    EXPECT_EQ(text, AllLanguages::menuApply[lang.language]);

    // The score page.
    for (const engine::Ref<GameObject>* page : {&Modules::containMainGame, &Modules::containHighScore})
        if (GameObject* go = page->get()) go->SetActive(page == &Modules::containHighScore);
    if (GameObject* camera = Modules::containHighScore.get()->FindChild("MainCamera"))
        if (PageEntry* page = camera->GetComponent<PageEntry>()) page->CallStart();
    Wait(1.5f);
    Shot("score");

    // The house ad page as the windowed game shows it.
    auto backend = std::make_unique<ads::HouseAds>();
    backend->loadSeconds = 0;
    backend->texts = [] {
        ads::HouseAdTexts texts = HouseAdTextsIn(Modules::indexLanguage);
        texts.font = content::GameResources::Get().LanguageFont();
        return texts;
    };
    ads::SetBackend(std::move(backend));
    const std::shared_ptr<ads::Ad> ad = ads::Backend().CreateInterstitial("screens");
    ad->Load({});
    Wait(0.1f);
    ad->Show();
    Wait(0.5f);
    Shot("house-ad");
    ads::SetBackend(nullptr);

    ASSERT_EQ(shots.size(), 12u);
    for (const char* dialog : {"bonus-first", "rate", "settings", "pause", "saveme", "not-enough-keys"}) {
        const render::Image* image = Picture(dialog);
        ASSERT_TRUE(image) << dialog;
        EXPECT_GT(Card(*image, 80, 300, 400, 500), 20000) << dialog << ": the dialog's card";
    }
    EXPECT_LT(Card(*Picture("run"), 80, 300, 400, 500), 2000) << "no dialog over the run";
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, LanguageScreens,
                         ::testing::Values(Shown{0, "EN"}, Shown{6, "SA"}, Shown{7, "JP"}, Shown{3, "DE"},
                                           Shown{10, "VN"}),
                         [](const ::testing::TestParamInfo<Shown>& info) { return NameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(FiveLanguagesLargeText, LanguageScreens,
                         ::testing::Values(Shown{0, "EN", true}, Shown{6, "SA", true}, Shown{7, "JP", true},
                                           Shown{3, "DE", true}, Shown{10, "VN", true}),
                         [](const ::testing::TestParamInfo<Shown>& info) {
                             return std::string(info.param.code) + "Large";
                         });

}  // namespace
