/*
 * Sells one level of an upgrade. ButtonClick takes the level from codeItem and the price from the
 * row's controller; a refusal leaves level and coins alone, while a purchase changes both, saves
 * them and has the row load again. ShowError swaps the level bar for the note, and
 * ReturnValueTotal, called by name after a delay, swaps them back.
 */
#include "shop/ButtonUpgradesItem.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "shop/ShopSupport.h"
#include "shop/UpgradesController.h"

namespace {

constexpr float kMessageSeconds = 1.0f;

}  // namespace

void ButtonUpgradesItem::Start() {
    if (ui::Label* note = textNote.get()) originColorNote = note->color;
}

// Null when the button has fewer than two ancestors or the upper one carries no controller;
// ButtonClick then buys nothing.
UpgradesController* ButtonUpgradesItem::Row() const {
    engine::GameObject* up = gameObject().parent();
    up = up ? up->parent() : nullptr;
    return up ? up->GetComponent<UpgradesController>() : nullptr;
}

void ButtonUpgradesItem::ButtonClick() {
    shop::SetLanguageFont(textNote.get(), true);
    shop::PlayButtonSound();
    int* level = UpgradeLevel(codeItem);
    UpgradesController* row = Row();
    if (!level || !row) return;

    // A full bar is said first: at the top there is nothing left to buy, whatever the coins.
    if (*level >= Modules::maxLevelItem) {
        ShowError(AllLanguages::shopMaxLevel[Modules::indexLanguage]);
        return;
    }
    // Read once, before the level goes up, so the check and the charge use the same number.
    const int price = row->Price();
    if (Modules::totalCoin < price) {
        ShowError(AllLanguages::shopNotEnough[Modules::indexLanguage]);
        return;
    }
    *level += 1;
    Modules::totalCoin -= price;
    SaveUpgradeLevel(codeItem);
    Modules::SaveCoin();
    shop::CountUp(textCoin, float(Modules::totalCoin));
    row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
    if (ui::Image* bar = progressBox.get()) bar->gameObject().SetActive(false);
    if (ui::Label* note = textNote.get()) {
        note->gameObject().SetActive(true);
        note->text = errorData;
        note->color = colorError;
    }
    // Each refusal restarts the second; an earlier call still waiting would hide this message too
    // soon.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", kMessageSeconds);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    if (ui::Image* bar = progressBox.get()) bar->gameObject().SetActive(true);
    if (ui::Label* note = textNote.get()) {
        note->gameObject().SetActive(false);
        note->text.clear();
        note->color = originColorNote;
    }
}
