// Every label of every page and dialog, in English, must stand out from what is drawn behind it
// by a contrast ratio of at least 4.5 : 1 (relative luminance as for the web's accessibility
// guidelines). The game draws each screen twice, with its labels and without them; behind each
// label's ink is what the second picture holds there, and the text's own colour (with its
// opacity, over each of those pixels) is compared with it. A label over a picture or the world
// meets the ratio over nine tenths of what lies behind its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "content/GameResources.h"
#include "core/Modules.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "settings/MessageControls.h"
#include "settings/MessageSetting.h"

namespace {

using engine::GameObject;

// Wait counts in steps of this length, so one second of game time is 60 calls of Step.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMinContrast = 4.5;

// Undoes the sRGB curve for one channel given as 0 to 1, because luminance has to be summed from
// linear light. For example 0.5 gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
double Channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The three weights add up to 1, so black gives 0 and white gives 1.
double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}
// The order of the arguments does not matter, and the 0.05 keeps the divisor above zero. Equal
// luminances give 1, and white on black gives 1.05 / 0.05 = 21, the highest possible.
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Builds the path from the object up to its root, putting each parent's name in front, so that a
// fault names one label among many with the same name.
std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const GameObject* p = go.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

// Multiplies the opacity of the canvas groups from the object itself up to the root: a group at
// 0.5 inside another at 0.5 gives 0.25, and no group at all gives 1.
float AlphaOf(const GameObject& go) {
    float alpha = 1;
    for (const GameObject* p = &go; p; p = p->parent())
        if (const auto* group = p->GetComponent<ui::CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}

class LabelContrast : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/kd-contrast-XXXXXX";
        data = ::mkdtemp(tmpl);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 13;
        render::test::UseOffscreenDriverWithoutDisplay();
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Wait(7);
        // A window that cannot be opened is no failure here: the test finds out when its first
        // picture fails, and skips itself then.
        if (host->OpenWindow(false, error)) render::test::KeepLoadedLibrariesMapped();
        // This renderer has no GL renderer behind it and draws nothing. It is there to lay out
        // labels with the game's own fonts, so that Check knows where the glyphs lie.
        measure = std::make_unique<ui::UiRenderer>(nullptr, &content::GameResources::Get().fonts());
        folder = std::filesystem::path(KD_SCREENSHOT_DIR) / "contrast";
        std::filesystem::create_directories(folder);
    }
    // The host is destroyed before its data directory is deleted, so that it never runs on a
    // folder that is gone.
    void TearDown() override {
        measure.reset();
        host.reset();
        std::filesystem::remove_all(data);
    }
    void Wait(float seconds) {
        // Adding 0.5 rounds to the nearest whole step. 1.2 seconds is 72 steps, and a quotient a
        // hair below 72 would otherwise be cut to 71.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            host->Step(kFrame);
    }
    // Saves the screen and reads it back from the file. When the screenshot fails, the reason is
    // kept in skipped for the skip message and the result is empty.
    std::optional<render::Image> Picture(const std::string& name) {
        const std::string file = (folder / (name + ".png")).string();
        std::string error;
        if (!host->Screenshot(file, error)) {
            skipped = error;
            return std::nullopt;
        }
        return render::Image::Load(file);
    }

    // The labels shown under `root`, as the layout check finds them; the caption of a button
    // that cannot be pressed now is dimmed on purpose and not held to the ratio.
    std::vector<ui::Label*> Shown(GameObject& root) {
        std::vector<ui::Label*> labels, shown;
        root.GetComponentsInChildren(labels);
        for (ui::Label* label : labels) {
            // Labels that are off, empty or practically transparent have nothing to read. Those
            // without a rectangle are dropped too, because Check uses the rectangle without
            // testing it again.
            if (!label->isActiveAndEnabled() || label->text.empty() || label->color.a < 0.05f ||
                AlphaOf(label->gameObject()) < 0.05f || !ui::GetRect(label->gameObject()))
                continue;
            bool inactive = false;
            // The climb starts at the label itself and ends at the first button that cannot be
            // pressed, so such a button at any height above the label leaves it out.
            for (const GameObject* p = &label->gameObject(); p && !inactive; p = p->parent())
                if (const auto* button = p->GetComponent<ui::Button>()) inactive = !button->interactable;
            if (!inactive) shown.push_back(label);
        }
        return shown;
    }

    // Checks every label shown under `root` against the picture behind it.
    void Check(const std::string& screen, GameObject& root) {
        // The list is taken before the labels are made transparent, since Shown would pass over
        // them afterwards. Labels it leaves out are not touched, and so count as part of what is
        // behind the others.
        const std::vector<ui::Label*> labels = Shown(root);
        std::vector<engine::Color> colors;
        for (ui::Label* label : labels) {
            colors.push_back(label->color);
            label->color.a = 0;
        }
        const std::optional<render::Image> behind = Picture(screen + "-behind");
        // The colours go back by index, before the early return below, so a failed picture does
        // not leave the screen without its labels. The opacity read further down also needs them
        // restored.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->color = colors[i];
        if (!behind) return;
        // This picture with the labels is only saved for looking at; the measuring uses the one
        // without them.
        Picture(screen);
        // Pixels per canvas unit, the canvas being 480 x 800: a picture 960 pixels wide gives 2.
        const float sx = float(behind->width) / 480, sy = float(behind->height) / 800;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const ui::Label& label = *labels[i];
            const ui::Rect rect = ui::GetRect(label.gameObject())->CanvasRect();
            const text::TextLayout& layout = measure->LayoutOf(label, rect.width, rect.height);
            float offsetX = 0;
            // An unwrapped line is shifted by the room left in its rectangle, with the column
            // taken from the alignment modulo 3. In a rectangle 200 wide, a text 120 wide starts
            // at 0, 40 or 80 for left, centre and right.
            if (!label.wrap) {
                const int a = int(label.alignment) % 3;
                offsetX = a == 0 ? 0 : a == 1 ? (rect.width - layout.width) / 2 : rect.width - layout.width;
            }
            // The text's colours: its own, or both ends of its gradient.
            std::vector<engine::Color> inks = {label.color};
            if (const auto* gradient = label.gameObject().GetComponent<ui::Gradient>())
                inks = {gradient->colorTop, gradient->colorBottom};
            // The inks are blended with the label's own opacity times that of the groups above it.
            const float alpha = label.color.a * AlphaOf(label.gameObject());
            std::vector<double> ratios;
            for (const text::PlacedGlyph& g : layout.glyphs) {
                const int x0 = int((rect.x + offsetX + g.x0) * sx), x1 = int((rect.x + offsetX + g.x1) * sx);
                // Canvas heights grow upwards and picture rows downwards, while glyph heights
                // count down from the rectangle's top. With y 700, height 40 and y0 5, the row is
                // 800 - (740 - 5) = 65 before scaling.
                const int y0 = int((800 - (rect.y + rect.height - g.y0)) * sy);
                const int y1 = int((800 - (rect.y + rect.height - g.y1)) * sy);
                // Every second pixel in both directions is enough, a quarter of the glyph's box.
                // The box is cut to the picture, so glyphs partly off the screen read no pixel
                // outside it.
                for (int y = std::max(0, y0); y < std::min(behind->height, y1); y += 2)
                    for (int x = std::max(0, x0); x < std::min(behind->width, x1); x += 2) {
                        const std::uint8_t* p = behind->Pixel(x, y);
                        const double br = p[0] / 255.0, bg = p[1] / 255.0, bb = p[2] / 255.0;
                        // Starts far above 21, so the first ink always replaces it; with a
                        // gradient the less readable end counts.
                        double worst = 1e9;
                        for (const engine::Color& ink : inks) {
                            // Ordinary blending of ink over background. White at opacity 0.5 on
                            // black becomes 0.5, with luminance 0.214 and a contrast of 0.264 /
                            // 0.05, about 5.3 instead of 21.
                            const double r = ink.r * alpha + br * (1 - alpha),
                                         gg = ink.g * alpha + bg * (1 - alpha),
                                         b = ink.b * alpha + bb * (1 - alpha);
                            worst = std::min(worst, Contrast(Luminance(r, gg, b), Luminance(br, bg, bb)));
                        }
                        ratios.push_back(worst);
                    }
            }
            // A label with no glyph on the screen has nothing to compare, and the index below
            // needs at least one sample.
            if (ratios.empty()) continue;
            std::sort(ratios.begin(), ratios.end());
            // In ascending order, the element a tenth of the way up is the worst that counts: of
            // 200 samples the 20 lowest may fall short. Below ten samples the index is 0, so every
            // one must meet the ratio.
            const double ratio = ratios[ratios.size() / 10];
            // Faults are gathered, not asserted here, so one run reports them for all screens.
            if (ratio < kMinContrast)
                faults.push_back(screen + "/" + PathOf(label.gameObject()) + " (\"" +
                                 label.text.substr(0, 30) + "\"): " + std::to_string(ratio).substr(0, 4) +
                                 " : 1");
        }
    }

    void ShowPage(const engine::Ref<GameObject>& root) {
        // All six pages are switched off first, the wanted one included, so that no other page is
        // drawn behind it.
        for (const engine::Ref<GameObject>* page :
             {&Modules::containMainGame, &Modules::containHeroConstruct, &Modules::containAchievement,
              &Modules::containShopItem, &Modules::containHighScore, &Modules::containOpenBox})
            if (GameObject* go = page->get()) go->SetActive(false);
        GameObject* go = root.get();
        ASSERT_TRUE(go);
        go->SetActive(true);
        // The page's entry component sits on its MainCamera child and is started by hand once the
        // page is active.
        if (GameObject* camera = go->FindChild("MainCamera"))
            if (PageEntry* page = camera->GetComponent<PageEntry>()) page->CallStart();
        Wait(1.2f);
    }
    void Click(const char* name) {
        std::string error;
        EXPECT_TRUE(app::ClickButtonNamed(name, error)) << error;
        Wait(1.2f);
    }

    std::filesystem::path data, folder;
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<ui::UiRenderer> measure;
    std::vector<std::string> faults;
    std::string skipped;
};

TEST_F(LabelContrast, EveryLabelOfEveryPageAndDialogStandsOutFromWhatIsBehindIt) {
    Modules::indexLanguage = 0;
    Modules::totalMysteryBox = 1;
    ShowPage(Modules::containMainGame);
    if (MainPageSeam* main = Modules::MainPage()) {
        main->ChangeLanguageShown();
        main->ResetGame();
    }
    Wait(1);
    // A first picture shows whether drawing works at all, before any label is judged.
    if (!Picture("probe")) GTEST_SKIP() << "no GL context here: " << skipped;
    Check("menu", *Modules::containMainGame.get());

    const PageDialogParts& d = Modules::pageDialogs;
    const std::vector<std::pair<const char*, const engine::Ref<GameObject>*>> dialogs = {
        {"settings", &d.mesSetting},
        {"languages", &d.listLanguageBox},
        {"pause", &d.mesPauseGame},
        {"saveme", &d.mesSaveMeBox},
        {"notEnoughKeys", &d.mesNotEnoughKey},
        {"freeBoards", &d.getSkisBox},
        {"freeKeys", &d.getKeysBox},
        {"missions", &d.missionsBox},
        {"challenge", &d.challengeBox},
        {"rate", &d.rateBox},
        {"share", &d.shareFBBox},
        {"invite", &d.inviteFBBox},
        {"network", &d.networkBox},
        {"room", &d.roomBox},
        {"findOpponents", &d.findOpponentsBox},
        {"bonusFirst", &d.bonusFirstBox},
        {"resultOnline", &d.resultOnlineBox}};
    // One dialog is open at a time, and each is closed again before the next, so none appears in
    // the background of another.
    for (const auto& [name, box] : dialogs) {
        GameObject* go = box->get();
        if (!go) continue;
        go->SetActive(true);
        if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
        go->SendMessageIfHandled("StartShowMessage");
        Wait(1.2f);
        Check(name, *go);
        go->SetActive(false);
        Wait(0.1f);
    }

    // The accessibility page, opened from the settings.
    {
        const GameObject* settings = d.mesSetting.get();
        const MessageSetting* setting = settings ? settings->GetComponent<MessageSetting>() : nullptr;
        // This page is reached through the settings dialog's component, as it is not among the
        // dialogs listed above.
        GameObject* page = setting ? setting->mesControls.get() : nullptr;
        ASSERT_TRUE(page);
        page->SetActive(true);
        if (auto* animator = page->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
        page->GetComponent<MessageControls>()->StartShowMessage();
        Wait(1.2f);
        Check("accessibility", *page);
        page->SetActive(false);
        Wait(0.1f);
    }

    ShowPage(Modules::containShopItem);
    Check("shop", *Modules::containShopItem.get());
    Click("ButtonUpgradesClick");
    // The same root is checked again after the click, because Shown picks up only the labels
    // active at that moment.
    Check("shopUpgrades", *Modules::containShopItem.get());
    Click("ButtonBuyItemClick");
    ShowPage(Modules::containHeroConstruct);
    Check("characters", *Modules::containHeroConstruct.get());
    Click("ButtonBuySkisClick");
    Check("boards", *Modules::containHeroConstruct.get());
    ShowPage(Modules::containOpenBox);
    Check("box", *Modules::containOpenBox.get());
    Click("TapScene");
    Wait(1);
    Check("boxOpened", *Modules::containOpenBox.get());
    ShowPage(Modules::containHighScore);
    Check("score", *Modules::containHighScore.get());
    ShowPage(Modules::containAchievement);
    Check("leaderboard", *Modules::containAchievement.get());

    // A first run: the score, the coins and the guide's prompt over the world.
    ShowPage(Modules::containMainGame);
    Click("ClickPlayGame");
    Wait(1.5f);
    // Without this check a run that did not start would be measured as whatever screen was still
    // showing.
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Check("run", *Modules::containMainGame.get());

    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels below " << kMinContrast << " : 1:" << all;
}

}  // namespace
