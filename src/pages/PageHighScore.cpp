/*
 * Presents a new best score beside the player's current character, then hands over to the next
 * page. CallStart sets the labels, starts the count-up and replaces the model left from the last
 * visit, which Update then moves to its resting point. A tap or the back key ends in MovePageOver,
 * where the number of waiting boxes picks the page.
 */
#include "pages/PageHighScore.h"

#include "core/Modules.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "online/PageAchievement.h"
#include "pages/RunDialogSupport.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "shop/EffectUpScore.h"
#include "shop/PageOpenMysteryBox.h"
#include "world/ShadowFixed.h"

namespace {

// Shows the page root, hides the score page and starts the page behaviour on the root's
// "MainCamera" child.
template <class Page>
void OpenPage(const engine::Ref<engine::GameObject>& pageRoot) {
    engine::GameObject* root = pageRoot.get();
    if (root) root->SetActive(true);
    if (engine::GameObject* own = Modules::containHighScore.get()) own->SetActive(false);
    engine::GameObject* camera = root ? root->FindChild("MainCamera") : nullptr;
    if (Page* page = camera ? camera->GetComponent<Page>() : nullptr) page->CallStart();
}

}  // namespace

void PageHighScore::CallStart() {
    ChangeAllLanguage();
    if (ui::Label* label = textHighScore.get())
        if (EffectUpScore* effect = label->gameObject().GetComponent<EffectUpScore>())
            effect->StartEffect(Modules::totalScore);

    if (engine::GameObject* old = myHero.get()) {
        // The shadow is removed through its component, so this has to come before the model is
        // destroyed.
        if (ShadowFixed* shadow = old->GetComponent<ShadowFixed>()) shadow->RemoveShadow();
        engine::Destroy(old);
    }
    myHero = nullptr;
    ShowHero();
}

void PageHighScore::ShowHero() {
    for (const engine::Ref<engine::GameObject>& ref : Modules::listHeroUse) {
        const engine::GameObject* hero = ref.get();
        const HeroController* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
        // The first template whose idHero matches the chosen code is copied; with no match the
        // page shows no character.
        if (!controller || controller->idHero != Modules::codeHeroUse) continue;
        engine::GameObject* copy =
            engine::Instantiate(*hero, pointBeginHero, engine::Quat::Euler(angleBeginHero));
        copy->SetParent(Modules::containHighScore.get(), true);
        myHero = copy;
        if (HeroController* shown = copy->GetComponent<HeroController>()) {
            shown->SetupShowMenu(1);
            shown->CallAniMenu(shown->aniRunNormal, 1.0f, true);
        }
        return;
    }
}

void PageHighScore::ChangeAllLanguage() {
    dialogs::SetLanguageText(textTitleHighScore.get(), AllLanguages::otherNewHighScore);
    dialogs::SetLanguageText(textTapToContinue.get(), AllLanguages::otherTapContinue);
}

void PageHighScore::TapToContinue() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    if (Modules::totalMysteryBox < 1) {
        OpenPage<PageAchievement>(Modules::containAchievement);
    } else {
        // Set before the box page is started, so its CallStart can already read where to go next.
        Modules::nextPageOpenBox = "ShowAchievement";
        OpenPage<PageOpenMysteryBox>(Modules::containOpenBox);
    }
}

void PageHighScore::Update() {
    if (engine::GameObject* hero = myHero.get()) {
        engine::Transform& t = hero->transform();
        // MoveTowards does not overshoot: at speed 3 a frame of 0.02 s moves the model 0.06 units,
        // and once there it stays.
        t.SetPosition(engine::MoveTowards(t.position(), pointShowHero, speedMove * engine::Time::deltaTime));
    }
    if (input::Input::BackKeyDown()) TapToContinue();
}
