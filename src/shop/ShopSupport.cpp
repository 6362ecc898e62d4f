/*
 * Helpers the pages call to show texts, play the button sound and change places. The page moves
 * show the new root before hiding the old one, and only then call the page behaviour, so it starts
 * on a root that is already shown. Label helpers do nothing for a null label.
 */
#include "shop/ShopSupport.h"

#include <string>

#include "core/Modules.h"
#include "platform/engine/Random.h"
#include "services/ADSController.h"
#include "shop/EffectUpScore.h"

namespace shop {

void PlayButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MaybeInterstitial() {
    // The upper bound is exclusive, so the draw is 0 or 1.
    if (engine::Random::Range(0, 2) == 1 && ADSController::Instance)
        ADSController::Instance->ShowInterstitial();
}

void SetLanguageFont(ui::Label* label, bool fontB) {
    if (!label) return;
    const auto& fonts = fontB ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    // An index outside the list or a font not yet bound leaves the label's present font in place.
    if (i >= 0 && std::size_t(i) < fonts.size() && fonts[std::size_t(i)]) label->font = fonts[std::size_t(i)];
}

void SetLanguageText(ui::Label* label, const AllLanguages::Text& text, bool fontB) {
    if (!label) return;
    label->text = text[Modules::indexLanguage];
    SetLanguageFont(label, fontB);
}

void CountUp(const engine::Ref<ui::Label>& label, float value) {
    ui::Label* l = label.get();
    if (!l) return;
    if (EffectUpScore* effect = l->gameObject().GetComponent<EffectUpScore>())
        effect->StartEffect(value);
    else
        l->text = std::to_string(engine::RoundToInt(value));
}

void OpenPage(const engine::Ref<engine::GameObject>& from, const engine::Ref<engine::GameObject>& to) {
    engine::SetShown(to, true);
    engine::SetShown(from, false);
    engine::GameObject* root = to.get();
    engine::GameObject* camera = root ? root->FindChild("MainCamera") : nullptr;
    // A root without a "MainCamera" child, or a child without a PageEntry, is still shown; it just
    // gets no CallStart.
    if (PageEntry* page = camera ? camera->GetComponent<PageEntry>() : nullptr) page->CallStart();
}

void ReturnToMainPage(const engine::Ref<engine::GameObject>& from, bool play) {
    // Set before the main page is called. After a finished run ResetGame is called instead of
    // CheckTapNow, so this flag is what records the Play. A false `play` does not clear it.
    if (play) Modules::autoTapPlay = true;
    engine::SetShown(Modules::containMainGame, true);
    engine::SetShown(from, false);
    MainPageSeam* page = Modules::MainPage();
    if (!page) return;
    if (Modules::statusGame == StatusGame::over)
        page->ResetGame();
    else if (play)
        page->CheckTapNow();
}

}  // namespace shop
