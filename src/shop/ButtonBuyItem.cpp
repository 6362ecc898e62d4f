/*
 * Sells one unit of a shop row. ButtonClick checks the coins and then the cap, and a refusal
 * changes neither coins nor stock. Otherwise it takes the price, raises the counter that ShopStock
 * points to, saves stock and coins and refreshes the note; a code without a stock opens the box
 * page instead. ShowError and ReturnValueTotal share the note, the second being called by name
 * after a delay.
 */
#include "shop/ButtonBuyItem.h"

#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "shop/Catalogue.h"
#include "shop/ShopSupport.h"

namespace {

constexpr float kMessageSeconds = 1.0f;

// Has to cover the same codes as ShopStock: a code with a counter there and no case here would be
// sold but its stock not saved.
void SaveStock(int codeItem) {
    switch (codeItem) {
        case catalogue::hoverboard:
            Modules::SaveSkis();
            break;
        case catalogue::headStart:
            Modules::SaveHeadStart();
            break;
        case catalogue::scoreBooster:
            Modules::SaveScoreBooster();
            break;
        default:
            break;
    }
}

}  // namespace

// Hands out the address of the live counter in Modules, so a write through it changes the stock
// itself. A code without a stock gives null and leaves the caller's cap as it was.
int* ShopStock(int codeItem, int* cap) {
    switch (codeItem) {
        case catalogue::hoverboard:
            if (cap) *cap = Modules::maxHoverboard;
            return &Modules::totalSkis;
        case catalogue::headStart:
            if (cap) *cap = Modules::maxHeadstart;
            return &Modules::totalHeadStart;
        case catalogue::scoreBooster:
            if (cap) *cap = Modules::maxScorebooster;
            return &Modules::totalScoreBooster;
        default:
            return nullptr;
    }
}

std::string ShopStockLine(int codeItem) {
    const int lang = Modules::indexLanguage;
    if (const int* stock = ShopStock(codeItem))
        return AllLanguages::shopTotal[lang] + " " + std::to_string(*stock);
    return AllLanguages::shopUseRight[lang];
}

void ButtonBuyItem::Start() {
    // Kept for ReturnValueTotal, which puts this colour back after a red message.
    if (ui::Label* note = textNote.get()) originColorNote = note->color;
}

void ButtonBuyItem::ButtonClick() {
    shop::SetLanguageFont(textNote.get(), true);
    shop::PlayButtonSound();

    // Coins equal to the price are enough and leave 0.
    if (Modules::totalCoin < price) {
        ShowError(AllLanguages::shopNotEnough[Modules::indexLanguage]);
        return;
    }
    int cap = 0;
    int* stock = ShopStock(codeItem, &cap);
    if (stock && *stock >= cap) {
        ShowError(AllLanguages::shopMaxNumber[Modules::indexLanguage]);
        return;
    }

    Modules::totalCoin -= price;
    if (stock) {
        *stock += 1;
        SaveStock(codeItem);
    }
    Modules::SaveCoin();
    shop::CountUp(textCoin, float(Modules::totalCoin));

    if (stock) {
        // A refusal less than a second ago may still have its reset waiting. It is cancelled and
        // done at once, so the new total replaces the message without delay.
        CancelInvoke("ReturnValueTotal");
        ReturnValueTotal();
        return;
    }
    // A box bought here does not join the boxes of a run: once it is open the page comes back.
    Modules::nextPageOpenBox = "ShopItems";
    shop::OpenPage(Modules::containShopItem, Modules::containOpenBox);
}

void ButtonBuyItem::ShowError(const std::string& text) {
    if (ui::Label* note = textNote.get()) {
        note->text = text;
        note->color = colorNotCoin;
    }
    // Without the cancel, the reset of an earlier refusal would wipe this message before its full
    // second.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", kMessageSeconds);
}

void ButtonBuyItem::ReturnValueTotal() {
    if (ui::Label* note = textNote.get()) {
        note->text = ShopStockLine(codeItem);
        note->color = originColorNote;
    }
}
