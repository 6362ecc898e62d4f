/*
 * Rewrites a label as the translated text plus zero to three dots, on a repeating timer.
 */
#include "core/TextLoading.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"

void TextLoading::CallStart() {
    originText = AllLanguages::topLoading[std::size_t(Modules::indexLanguage)];
    // A repeated CallStart must not leave two chains ticking.
    CancelInvoke("UpdateText");
    numDots = 0;
    Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
    numDots = numDots >= 3 ? 0 : numDots + 1;
    if (textLoading) textLoading->text = originText + std::string(std::size_t(numDots), '.');
    Invoke("UpdateText", 1.0f);
}
