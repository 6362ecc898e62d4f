/*
 * Fills the shop page and answers its buttons. CallStart, which shop::OpenPage runs once the page
 * root is shown, writes the translated texts first, then the coins, keys and upgrade rows, and
 * last starts the best score's count-up. The figures are read from Modules at the moment of each
 * call, so UpdateCoins and UpdateKeys have to run again after a total changes for the labels to
 * follow. The buttons either swap the two tab panels or leave through ReturnToMainPage and
 * OpenPage, which hide containShopItem.
 */
#include "shop/PageShopItems.h"

#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/input/Input.h"
#include "shop/BuyItemController.h"
#include "shop/ShopSupport.h"
#include "shop/UpgradesController.h"

using shop::SetLanguageText;

void PageShopItems::CallStart() {
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    // The consumable rows were already reloaded at the end of ChangeAllLanguage. An upgrade row's
    // LoadDataNow writes just a price and a bar, nothing translated, so a language change does not
    // need it.
    for (const engine::Ref<UpgradesController>& row : listUpgrades)
        if (UpgradesController* r = row.get()) r->LoadDataNow();
    shop::CountUp(textHighScore, Modules::totalScore);
}

void PageShopItems::UpdateCoins() {
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
}

void PageShopItems::UpdateKeys() {
    ui::SetText(textKey, std::to_string(Modules::totalKey));
}

// The panels get opposite values, so one tab replaces the other. A click on the tab already shown
// changes nothing on screen but still plays the sound and may bring an interstitial.
void PageShopItems::ShowTab(bool buyItems) {
    shop::MaybeInterstitial();
    shop::PlayButtonSound();
    engine::SetShown(panelBuyItem, buyItems);
    engine::SetShown(panelUpgrades, !buyItems);
}

void PageShopItems::ButtonBuyItemClick() {
    ShowTab(true);
}

void PageShopItems::ButtonUpgradesClick() {
    ShowTab(false);
}

// Play has its own sound and draws no interstitial. The true makes ReturnToMainPage set
// autoTapPlay, which the home button leaves alone.
void PageShopItems::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    shop::ReturnToMainPage(Modules::containShopItem, true);
}

void PageShopItems::ButtonGoHomeClick() {
    shop::MaybeInterstitial();
    shop::PlayButtonSound();
    shop::ReturnToMainPage(Modules::containShopItem, false);
}

void PageShopItems::ButtonRankClick() {
    shop::MaybeInterstitial();
    shop::PlayButtonSound();
    shop::OpenPage(Modules::containShopItem, Modules::containAchievement);
}

void PageShopItems::ChangeAllLanguage() {
    SetLanguageText(textBuyItemA, AllLanguages::shopBuyItem);
    SetLanguageText(textBuyItemB, AllLanguages::shopBuyItem);
    SetLanguageText(textUpgradeA, AllLanguages::shopUpgrades);
    SetLanguageText(textUpgradeB, AllLanguages::shopUpgrades);
    SetLanguageText(textSingleUse, AllLanguages::shopSingleUse);
    SetLanguageText(textPlay, AllLanguages::menuPlay);
    for (const engine::Ref<ui::Label>& label : textBuy)
        SetLanguageText(label, AllLanguages::shopButtonBuy);
    SetLanguageText(textHoverboard, AllLanguages::shopHoverboard);
    SetLanguageText(textHoverboardNote, AllLanguages::shopDetailHoverboard);
    SetLanguageText(textChestBox, AllLanguages::shopChestBox);
    SetLanguageText(textChestBoxNote, AllLanguages::shopDetailChestbox);
    SetLanguageText(textHeadStart, AllLanguages::shopHeadStart);
    SetLanguageText(textHeadStartNote, AllLanguages::shopDetailHeadstart);
    SetLanguageText(textScoreBooster, AllLanguages::shopScoreBooster);
    SetLanguageText(textScoreBoosterNote, AllLanguages::shopDetailScoreBooster);

    const int lang = Modules::indexLanguage;
    const auto upgrade = [lang](const engine::Ref<ui::Label>& title, const engine::Ref<ui::Label>& note,
                                const AllLanguages::Text& name) {
        SetLanguageText(title, name);
        // Called for the font: the text it writes is replaced on the next line by the shared
        // detail phrase, a space and the upgrade's name. Without it the note would keep the font
        // of the language before.
        SetLanguageText(note, name);
        ui::SetText(note, AllLanguages::shopDetailUpgrades[lang] + " " + name[lang]);
    };
    upgrade(textJetpack, textJetpackNote, AllLanguages::shopJetpack);
    upgrade(textSuperSneaker, textSuperSneakerNote, AllLanguages::shopSneaker);
    upgrade(textMagnet, textMagnetNote, AllLanguages::shopCoinMagnet);
    upgrade(textMultiplier, textMultiplierNote, AllLanguages::shop2xMultiplier);
    upgrade(textHoverbike, textHoverbikeNote, AllLanguages::shopHoverbike);
    upgrade(textHoverboardU, textHoverboardUNote, AllLanguages::shopHoverboard);

    for (const engine::Ref<BuyItemController>& row : listSingleItems)
        if (BuyItemController* r = row.get()) r->LoadDataNow();
}

// The back key takes the home button's whole path, with its sound and possible interstitial.
void PageShopItems::Update() {
    if (input::Input::BackKeyDown()) ButtonGoHomeClick();
}
