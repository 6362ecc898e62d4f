/*
 * Helpers that hold no state of their own: each call reads the language, the key cost and the
 * first-bonus flag from Modules afresh. Dialogs are shown and hidden through animator triggers,
 * with plain activation as the base. Where a pointer is taken, null means there is nothing to do.
 */
#include "pages/RunDialogSupport.h"

#include <climits>

#include "core/Modules.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "services/ADSController.h"
#include "services/Recorder.h"

namespace dialogs {

void OpenDialog(engine::GameObject* dialog) {
    if (!dialog) return;
    dialog->SetActive(true);
    if (auto* animator = dialog->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
}

void CloseDialog(engine::GameObject& dialog) {
    // A dialog that has an animator but is inactive, say under a hidden parent, also takes the
    // else branch and is switched off directly.
    if (auto* animator = dialog.GetComponent<engine::Animator>(); animator && dialog.activeInHierarchy())
        animator->SetTrigger("TriClose");
    else
        dialog.SetActive(false);
}

void EndRunAfterCrash() {
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

void MaybeShowInterstitial() {
    // The upper bound is excluded, so the draw is 0 or 1.
    if (engine::Random::Range(0, 2) == 1 && ADSController::Instance)
        ADSController::Instance->ShowInterstitial();
}

void SetLanguageFont(ui::Label* label, bool fontB) {
    if (!label) return;
    const auto& fonts = fontB ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    // An index outside the list or an empty font slot changes nothing: with 3 fonts, both -1 and 3
    // leave the label as it was.
    if (i >= 0 && static_cast<std::size_t>(i) < fonts.size() && fonts[static_cast<std::size_t>(i)])
        label->font = fonts[static_cast<std::size_t>(i)];
}

void SetLanguageText(ui::Label* label, const AllLanguages::Text& text, bool fontB) {
    if (!label) return;
    label->text = text[Modules::indexLanguage];
    SetLanguageFont(label, fontB);
}

void RefreshShareVideoButton(engine::GameObject* button) {
    if (!button) return;
    const bool available = Recorder::Instance && Recorder::Instance->HasVideoToShare();
    if (auto* b = button->GetComponent<ui::Button>()) b->interactable = available;
}

int KeyCostShown() {
    const std::int64_t cost = Modules::KeyCostSaveMe();
    // Clamped before narrowing: a cost of 3000000000 comes back as 2147483647, not as a wrapped
    // negative number.
    return cost > INT_MAX ? INT_MAX : static_cast<int>(cost);
}

}  // namespace dialogs
