/*
 * Builds the page for a new best score as one hidden tree: a camera carrying the page behaviour, a
 * banner with title and score, a prompt, and a tap surface over everything. BuildScorePage hands
 * the behaviour its labels and the character's start, end and facing as it goes, so they are set
 * before the page is first shown. Fonts and wording follow the language in force at build time. A
 * tap passes through the button to TapToContinue.
 */
#include "content/ScorePage.h"

#include <algorithm>

#include "content/GameResources.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "pages/PageHighScore.h"
#include "platform/engine/World.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shop/EffectUpScore.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {

const Color kSky = Color::FromRgba8(56, 92, 170);
const Color kBanner = Color::FromRgba8(14, 20, 44, 210);
const Color kText = Color::FromRgba8(236, 240, 255);

const text::Font* FontA() {
    return GameResources::Get().LanguageFont();
}

}  // namespace

GameObject* BuildScorePage() {
    GameObject* root = UiCanvas("ContainHighScore", 1);

    // The camera stands low in front of the character, which runs towards it.
    GameObject* camera = engine::CreateObject("MainCamera", root);
    camera->tag = "MainCamera";
    // The character covers z from 14 to 0, so with the camera at z -5.5 its distance along that
    // axis shrinks from 19.5 to 5.5.
    camera->transform().SetLocalPosition({0, 1.7f, -5.5f});
    camera->transform().SetLocalEulerAngles({8, 0, 0});
    auto* view = camera->AddComponent<render::SceneCamera>();
    view->fieldOfView = 50;
    view->clearColor = kSky;
    auto* page = camera->AddComponent<PageHighScore>();
    page->pointBeginHero = {0, 0, 14};
    page->pointShowHero = {0, 0, 0};
    page->angleBeginHero = {0, 180, 0};

    // The title and the score on a banner across the top, the prompt at the bottom.
    GameObject* banner = UiObject("Banner", root, {480, 230}, {0, -125}, {0.5f, 1});
    AddImage(banner, nullptr, kBanner);
    GameObject* title = UiObject("TextTitleHighScore", banner, {440, 64}, {0, 60});
    // The language number indexes the array unchecked, so it must be valid before the page is
    // built.
    ui::Label* titleLabel = AddLabel(title, AllLanguages::otherNewHighScore[Modules::indexLanguage], 42);
    titleLabel->font = FontA();
    titleLabel->bold = true;
    auto* gradient = title->AddComponent<ui::Gradient>();
    gradient->colorTop = Color::FromRgba8(255, 240, 150);
    gradient->colorBottom = Color::FromRgba8(255, 150, 40);
    page->textTitleHighScore = titleLabel;

    GameObject* score = UiObject("TextHighScore", banner, {440, 90}, {0, -30});
    ui::Label* scoreLabel = AddLabel(score, "0", 64, Color::White());
    scoreLabel->font = FontA();
    scoreLabel->bold = true;
    score->AddComponent<EffectUpScore>();
    page->textHighScore = scoreLabel;

    GameObject* prompt = UiObject("TextTapToContinue", root, {440, 50}, {0, 70}, {0.5f, 0});
    ui::Label* promptLabel =
        AddLabel(prompt, AllLanguages::otherTapContinue[Modules::indexLanguage], 28, kText);
    promptLabel->font = FontA();
    page->textTapToContinue = promptLabel;

    // The whole page answers a tap; the control itself is not seen.
    GameObject* tap = UiFill("TapToContinue", root);
    // Invisible, yet needed: it is the button's target graphic and gives the tap a surface.
    ui::Image* surface = AddImage(tap, nullptr, Color::Clear());
    auto* button = tap->AddComponent<ui::Button>();
    button->targetGraphic = surface;
    // The Ref is tested at each tap, so a tap after the behaviour is gone does nothing.
    button->onClick = [target = Ref<PageHighScore>(page)] {
        if (PageHighScore* p = target.get()) p->TapToContinue();
    };

    root->SetActive(false);
    return root;
}

}  // namespace content
