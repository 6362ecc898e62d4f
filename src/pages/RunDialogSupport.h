// What the run dialogs share: opening and closing a dialog by its animation triggers, ending a
// run after a crash, the one-in-two interstitial, texts in the current language, and calls into
// the main page by name that a page without the method simply does not answer.
#pragma once

#include <string_view>

#include "localization/AllLanguages.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace dialogs {

// Shows the dialog and sets "TriOpen" on its animator.
void OpenDialog(engine::GameObject* dialog);
// Sets "TriClose"; the closing animation then hides the dialog. A dialog without an animator
// is hidden at once, so it never stays on screen.
void CloseDialog(engine::GameObject& dialog);

// The run is over for good: the one-time first bonus while it is still owed, otherwise the end
// of the run with its after-run page.
void EndRunAfterCrash();

// With probability 1/2 the advertising owner shows an interstitial.
void MaybeShowInterstitial();

// The label shows the text in the current language and takes that language's font from
// listFontLangA (or listFontLangB); until start-up has handed the fonts over it keeps its own.
void SetLanguageText(ui::Label* label, const AllLanguages::Text& text, bool fontB = false);
void SetLanguageFont(ui::Label* label, bool fontB = false);

// The share-video button can be pressed only while a recorded video waits to be shared; with
// no screen recorder in the game yet there is never one.
void RefreshShareVideoButton(engine::GameObject* button);

// The keys the next revival costs, as a number a label and the key labels can carry.
int KeyCostShown();

}  // namespace dialogs
