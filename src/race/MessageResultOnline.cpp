/*
 * Sets the dialog button's font and text for the current language when it is shown. On the press
 * it merges the run's score and coins into the saved totals, hides the result screen and resets
 * the main page.
 */
#include "race/MessageResultOnline.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/engine/RefHelpers.h"
#include "platform/ui/Graphic.h"

void MessageResultOnline::ShowMessageBox() {
    UpdateLanguages();
}

void MessageResultOnline::UpdateLanguages() {
    ui::Label* label = textButOkay.get();
    if (!label) return;
    const auto& fonts = AllLanguages::listFontLangA;
    const int lang = Modules::indexLanguage;
    if (lang >= 0 && lang < int(fonts.size()) && fonts[std::size_t(lang)])
        label->font = fonts[std::size_t(lang)];
    label->text = AllLanguages::playBonusButton[lang];
}

void MessageResultOnline::ButtonOkayClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Modules::CheckShowAds();
    Modules::UpdateIndexRunTerrain();
    // totalScore holds the best single run, so an equal or lower score is not saved.
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    // The sum is made in 64 bits and capped, so 2147483647 coins plus 5 stay 2147483647 instead of
    // overflowing.
    Modules::totalCoin = static_cast<int>(
        std::min<std::int64_t>(std::int64_t(Modules::totalCoin) + Modules::coinPlayer, INT_MAX));
    Modules::SaveCoin();
    gameObject().SetActive(false);
    // The result screen's model and backdrop go with the dialog; the menu is drawn without them.
    engine::SetShown(Modules::parentResultOnline, false);
    engine::SetShown(Modules::panelTextEffectWinLose, false);
    Modules::autoTapPlay = false;
    if (MainPageSeam* page = Modules::MainPage()) page->ResetGame();
}
