/*
 * Relabels placeholder titles and handles the way back from pages and dialogs.
 */
#include "core/ComingSoon.h"

#include "core/Modules.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Graphic.h"

void ComingSoon::Relabel() const {
    ui::Label* label = title.get();
    if (!label || !titleText) return;
    const auto& fonts = AllLanguages::listFontLangA;
    const int lang = Modules::indexLanguage;
    // An index outside the list, or an empty font slot, leaves the label's current font in place.
    if (lang >= 0 && lang < int(fonts.size()) && fonts[std::size_t(lang)])
        label->font = fonts[std::size_t(lang)];
    label->text = (*titleText)[lang];
}

void ReturnToMenu(const engine::Ref<engine::GameObject>& pageRoot) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (engine::GameObject* root = pageRoot.get()) root->SetActive(false);
    // The main page is made active before its reset runs, and the reset happens only when the
    // status is over.
    if (engine::GameObject* main = Modules::containMainGame.get()) main->SetActive(true);
    // After a run the menu is rebuilt; otherwise it is shown as it was left.
    if (Modules::statusGame == StatusGame::over)
        if (MainPageSeam* page = Modules::MainPage()) page->ResetGame();
}

void CloseDialog(engine::GameObject& box) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Only starts the animation; the box is not deactivated here.
    if (auto* animator = box.GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}
