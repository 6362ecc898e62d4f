// What the shop, character and mystery-box pages share: the button sound, the one-in-two
// interstitial, texts in the current language with its font, the count-up of a number label,
// and moving from one page root to another.
#pragma once

#include "localization/AllLanguages.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefHelpers.h"
#include "platform/ui/Graphic.h"

namespace shop {

void PlayButtonSound();
// With probability one half, an interstitial first.
void MaybeInterstitial();

// The label takes the current language's font from listFontLangA (or B), once the fonts are bound.
void SetLanguageFont(ui::Label* label, bool fontB = false);
void SetLanguageText(ui::Label* label, const AllLanguages::Text& text, bool fontB = false);
inline void SetLanguageText(const engine::Ref<ui::Label>& label, const AllLanguages::Text& text,
                            bool fontB = false) {
    SetLanguageText(label.get(), text, fontB);
}

// The label counts up to `value` when it carries an EffectUpScore, else shows it at once.
void CountUp(const engine::Ref<ui::Label>& label, float value);

// Hides `from`, shows `to` and starts the page behaviour on its "MainCamera" child.
void OpenPage(const engine::Ref<engine::GameObject>& from, const engine::Ref<engine::GameObject>& to);

// Back to the main page from `from`. After a run (or a new choice of character, which marks the
// run over) the main page is rebuilt; otherwise a Play goes straight into the tap-to-play swoop.
void ReturnToMainPage(const engine::Ref<engine::GameObject>& from, bool play);

}  // namespace shop
