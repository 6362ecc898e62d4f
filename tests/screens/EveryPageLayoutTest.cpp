// Every page and dialog of the game laid out in each of the eleven languages, checked on the
// real interface tree: the ink of each label's text stays inside the label's own box, no two
// labels on one screen put their text over each other, and no text runs under a button it does
// not belong to (a title under the close button, a body into the buttons below it). The house
// ads' interstitial page is checked the same way. A check of the layout, not of pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <cstdlib>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "content/GameResources.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/HouseAdLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/sdk/ads/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "settings/MessageControls.h"
#include "settings/MessageSetting.h"
#include "settings/SoundCueDisplay.h"

namespace {

using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;
// Canvas units a glyph may reach past its box: anti-aliasing, and the overhang of a letter such
// as a J that starts left of its pen position.
constexpr float kSlack = 2.5f;

// Labels of screens that other work lays out again, as "<screen>/<label path>"; each is mended
// there, and then leaves this list.
const std::set<std::string> kKnown = {};

struct Box {
    float x0, y0, x1, y1;  // canvas units, y up
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const GameObject* p = go.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

float AlphaOf(const GameObject& go) {
    float alpha = 1;
    for (const GameObject* p = &go; p; p = p->parent())
        if (const auto* group = p->GetComponent<ui::CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}

Box RectBox(const ui::Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

class EveryPageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kd-layout-XXXXXX";
        data = ::mkdtemp(tmpl);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 9;
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Wait(5);
        measure = std::make_unique<ui::UiRenderer>(nullptr, &content::GameResources::Get().fonts());
    }
    void TearDown() override {
        ui::SetTextScale(1);
        measure.reset();
        host.reset();
        std::filesystem::remove_all(data);
    }
    void Wait(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            host->Step(kFrame);
    }

    // The ink of the label's text on the canvas; empty when it draws nothing.
    Box Ink(const ui::Label& label, const ui::Rect& rect) {
        const text::TextLayout& layout = measure->LayoutOf(label, rect.width, rect.height);
        Box ink{1e9f, 1e9f, -1e9f, -1e9f};
        float offsetX = 0;
        if (!label.wrap) {
            const int a = int(label.alignment) % 3;  // left, centre, right in each row of anchors
            offsetX = a == 0 ? 0 : a == 1 ? (rect.width - layout.width) / 2 : rect.width - layout.width;
        }
        for (const text::PlacedGlyph& g : layout.glyphs) {
            ink.x0 = std::min(ink.x0, rect.x + offsetX + g.x0);
            ink.x1 = std::max(ink.x1, rect.x + offsetX + g.x1);
            ink.y0 = std::min(ink.y0, rect.y + rect.height - g.y1);
            ink.y1 = std::max(ink.y1, rect.y + rect.height - g.y0);
        }
        return ink;
    }

    // Checks the labels shown under `root`, adding what is wrong as "<screen>/<label>: ...".
    void Check(const std::string& screen, GameObject& root) {
        struct Shown {
            std::string path;
            Box ink;
            const GameObject* object;
        };
        std::vector<Shown> shown;
        std::vector<ui::Label*> labels;
        root.GetComponentsInChildren(labels);
        for (ui::Label* label : labels) {
            const GameObject& go = label->gameObject();
            if (!label->isActiveAndEnabled() || label->text.empty() || label->color.a < 0.05f ||
                AlphaOf(go) < 0.05f)
                continue;
            const ui::RectTransform* rt = ui::GetRect(go);
            if (!rt) continue;
            const ui::Rect rect = rt->CanvasRect();
            Box ink = Ink(*label, rect);
            if (ink.Empty()) continue;
            // What a scroll view or a masked row clips is not seen.
            Box seen = ink;
            for (const GameObject* p = go.parent(); p; p = p->parent())
                if (p->GetComponent<ui::RectMask>())
                    if (const ui::RectTransform* mask = ui::GetRect(*p))
                        seen = seen.Intersect(RectBox(mask->CanvasRect()));
            if (seen.Empty()) continue;
            const std::string path = PathOf(go);
            const Box box = RectBox(rect);
            const float over = std::max({box.x0 - ink.x0, ink.x1 - box.x1, box.y0 - ink.y0, ink.y1 - box.y1});
            if (over > kSlack)
                Report(screen, path,
                       "text overflows its box by " + std::to_string(int(over + 0.5f)) + " (\"" +
                           label->text.substr(0, 40) + "\")");
            shown.push_back({path, seen, &go});
        }
        // Buttons that a label's text reaches into without being on them. A label lying wholly
        // inside a button's area (a backdrop that closes the dialog, a card that is a button)
        // is not under it, nor is one over a clear tap surface that draws nothing.
        std::vector<ui::Button*> buttons;
        root.GetComponentsInChildren(buttons);
        for (const Shown& label : shown) {
            const Box box = RectBox(ui::GetRect(*label.object)->CanvasRect());
            for (ui::Button* button : buttons) {
                const GameObject& bgo = button->gameObject();
                if (!button->isActiveAndEnabled() || AlphaOf(bgo) < 0.05f) continue;
                const auto* face = bgo.GetComponent<ui::Image>();
                if (!face || face->color.a < 0.05f) continue;
                bool own = false;
                for (const GameObject* p = label.object; p && !own; p = p->parent())
                    own = p == &bgo;
                const ui::RectTransform* brt = ui::GetRect(bgo);
                if (own || !brt) continue;
                const Box area = RectBox(brt->CanvasRect());
                if (box.x0 >= area.x0 && box.x1 <= area.x1 && box.y0 >= area.y0 && box.y1 <= area.y1)
                    continue;
                const Box both = label.ink.Intersect(area);
                if (both.x1 - both.x0 > kSlack && both.y1 - both.y0 > kSlack)
                    Report(screen, label.path, "runs under the button " + PathOf(bgo));
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Box both = shown[i].ink.Intersect(shown[j].ink);
                if (both.x1 - both.x0 > kSlack && both.y1 - both.y0 > kSlack)
                    Report(screen, shown[i].path, "overlaps " + shown[j].path);
            }
    }

    void Report(const std::string& screen, const std::string& path, const std::string& what) {
        const std::string key = screen + "/" + path;
        if (kKnown.count(key)) return;
        faults.push_back(AllLanguages::listLangShort[std::size_t(Modules::indexLanguage)] + " " + key + ": " +
                         what);
    }

    static void Hide(const engine::Ref<GameObject>& object) {
        if (GameObject* go = object.get()) go->SetActive(false);
    }

    // Shows a page root alone and starts its page.
    void ShowPage(const engine::Ref<GameObject>& root) {
        for (const engine::Ref<GameObject>* page :
             {&Modules::containMainGame, &Modules::containHeroConstruct, &Modules::containAchievement,
              &Modules::containShopItem, &Modules::containHighScore, &Modules::containOpenBox})
            Hide(*page);
        GameObject* go = root.get();
        ASSERT_TRUE(go);
        go->SetActive(true);
        if (GameObject* camera = go->FindChild("MainCamera"))
            if (PageEntry* page = camera->GetComponent<PageEntry>()) page->CallStart();
        Wait(0.6f);
    }

    void Click(const char* name) {
        std::string error;
        EXPECT_TRUE(app::ClickButtonNamed(name, error)) << error;
        Wait(0.6f);
    }

    // The accessibility page, also with a key waiting for its new key, and the run's four sound
    // cue panels, each with the longest of the cue texts.
    void CheckAccessibility() {
        const GameObject* settings = Modules::pageDialogs.mesSetting.get();
        const MessageSetting* setting = settings ? settings->GetComponent<MessageSetting>() : nullptr;
        GameObject* page = setting ? setting->mesControls.get() : nullptr;
        ASSERT_TRUE(page);
        page->SetActive(true);
        if (auto* animator = page->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
        page->GetComponent<MessageControls>()->StartShowMessage();
        Wait(0.6f);
        Check("accessibility", *page);
        page->GetComponent<MessageControls>()->ButtonKey(input::Action::board, 1);
        Check("accessibilityPressKey", *page);
        page->GetComponent<MessageControls>()->ButtonCloseControls();
        Wait(0.6f);

        GameObject* dialogs = Modules::containMainGame.get()->FindChild("Dialogs");
        GameObject* cues = dialogs ? dialogs->FindChild("SoundCues") : nullptr;
        ASSERT_TRUE(cues && cues->GetComponent<SoundCueDisplay>());
        const int before = Modules::showSoundCues;
        Modules::showSoundCues = 1;
        std::size_t longest = 0;
        SoundCue cue = SoundCue::chaserNear;
        for (const SoundCue c : {SoundCue::chaserNear, SoundCue::trainHorn, SoundCue::powerUpEnding})
            if (SoundCueDisplay::TextOf(c).size() > longest) {
                longest = SoundCueDisplay::TextOf(c).size();
                cue = c;
            }
        for (const CueSide side : {CueSide::left, CueSide::right, CueSide::ahead, CueSide::behind})
            SoundCues::Heard(cue, side);
        // Shown as a run shows them (the menu would hide them at the next frame).
        for (int i = 0; i < SoundCueDisplay::kSides; ++i)
            cues->transform().children()[std::size_t(i)]->SetActive(true);
        Check("soundCues", *cues);
        Modules::showSoundCues = before;
        Wait(0.1f);
    }

    // The desktop game's house ads in the current language: the interstitial page, the
    // rewarded video and the banner with the native card.
    void CheckHouseAds() {
        auto backend = std::make_unique<ads::HouseAds>();
        backend->loadSeconds = 0;
        backend->texts = [] {
            ads::HouseAdTexts texts = HouseAdTextsIn(Modules::indexLanguage);
            texts.font = content::GameResources::Get().LanguageFont();
            return texts;
        };
        ads::HouseAds* house = backend.get();
        ads::SetBackend(std::move(backend));
        const std::shared_ptr<ads::Ad> interstitial = ads::Backend().CreateInterstitial("layout");
        const std::shared_ptr<ads::Ad> video = ads::Backend().RewardBasedVideo();
        const std::shared_ptr<ads::Ad> banner = ads::Backend().CreateBanner("layout");
        const std::shared_ptr<ads::Ad> native = ads::Backend().CreateNative("layout", 320, 150);
        interstitial->Load({});
        video->Load({}, "layout");
        banner->Load({});
        native->Load({});
        Wait(0.1f);
        banner->Show();
        native->Show();
        interstitial->Show();
        Wait(0.1f);
        ASSERT_TRUE(house->fullScreenPage());
        Check("houseAdInterstitial", *house->fullScreenPage());
        video->Show();
        Wait(0.1f);
        ASSERT_TRUE(house->fullScreenPage());
        Check("houseAdVideo", *house->fullScreenPage());
        GameObject* strips = GameObject::Find(ads::HouseAds::kCanvasName)->FindChild("Strips");
        ASSERT_TRUE(strips);
        Check("houseAdStrips", *strips);
        ads::SetBackend(nullptr);
        Wait(0.1f);
    }

    void CheckEveryPage();

    std::filesystem::path data;
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<ui::UiRenderer> measure;
    std::vector<std::string> faults;
};

void EveryPageLayout::CheckEveryPage() {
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
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang) {
        SCOPED_TRACE(AllLanguages::listLangShort[std::size_t(lang)]);
        Modules::indexLanguage = lang;
        Modules::totalMysteryBox = 1;
        ShowPage(Modules::containMainGame);
        if (MainPageSeam* main = Modules::MainPage()) {
            main->ChangeLanguageShown();
            main->ResetGame();
        }
        Wait(1);
        Check("menu", *Modules::containMainGame.get());

        for (const auto& [name, box] : dialogs) {
            GameObject* go = box->get();
            if (!go) continue;
            go->SetActive(true);
            if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
            go->SendMessageIfHandled("StartShowMessage");
            Wait(0.6f);
            Check(name, *go);
            go->SetActive(false);
        }

        CheckAccessibility();

        // The settings dialog's box for another device's code, showing that an empty code is
        // not known.
        if (GameObject* settings = d.mesSetting.get()) {
            settings->SetActive(true);
            if (auto* animator = settings->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
            Wait(0.6f);
            Click("ButtonRecoveryCode");
            Click("ButtonRecoverProgress");
            GameObject* recovery = settings->FindChild("RecoveryBox");
            ASSERT_TRUE(recovery);
            Check("recoveryBox", *recovery);
            Click("ButtonCloseRecovery");
            settings->SetActive(false);
        }

        ShowPage(Modules::containShopItem);
        Check("shop", *Modules::containShopItem.get());
        Click("ButtonUpgradesClick");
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

        CheckHouseAds();
    }
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}

TEST_F(EveryPageLayout, NoLabelOverflowsOrOverlapsInAnyLanguage) {
    CheckEveryPage();
}

// The player's larger text: every label a quarter larger where its box lets it be, and still
// nothing overflowing or overlapping.
TEST_F(EveryPageLayout, NoLabelOverflowsOrOverlapsInAnyLanguageWithLargeText) {
    Modules::largeText = 1;
    Modules::ApplyLargeText();
    ASSERT_EQ(ui::TextScale(), Modules::kLargeTextScale);
    CheckEveryPage();
}

}  // namespace
