// The dialogs that interrupt or end a run, laid out on the 480 x 800 canvas: save-me, not enough
// keys, the first-game-over bonus, pause, the resume countdown and the rate offer. Each starts
// hidden; its buttons are objects named after the operation they call.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace content {

struct RunDialogs {
    engine::GameObject* mesSaveMeBox = nullptr;     // MessageSaveMe
    engine::GameObject* mesNotEnoughKey = nullptr;  // MessageBuyKeys
    engine::GameObject* bonusFirstBox = nullptr;    // MessageBonusFirst
    engine::GameObject* mesPauseGame = nullptr;     // MessagePauseGame (unscaled time)
    engine::GameObject* mesCountTime = nullptr;     // MessageTimeCount
    engine::GameObject* rateBox = nullptr;          // MessageRate
    // The template of the countdown number (UpdateCountTime, unscaled beats).
    engine::GameObject* effectCount = nullptr;
    // Labels of the not-enough-keys dialog that the main page fills (UpdateNeedKeys, UpdateKeys).
    ui::Label* textNeedKeys = nullptr;
    ui::Label* textTotalKeySave = nullptr;
    ui::Label* textButApply = nullptr;  // its two buttons' captions
    ui::Label* textButCancel = nullptr;
    // Labels of the bonus dialog that the main page sets in the current language.
    ui::Label* textBonusTitle = nullptr;
    ui::Label* textBonusContent = nullptr;
    ui::Label* textBonusButton = nullptr;
};

// The game's page in the store, opened by the rate button.
inline constexpr const char* kStorePageAddress = "https://kestrovan-dash.example/store";

// Builds the dialogs under `canvas` (a canvas root), hidden, in the current language.
RunDialogs BuildRunDialogs(engine::GameObject* canvas);

// The menu's free board (forKeys false) or free key offer, "GetSkisBox" / "GetKeysBox", with
// its CooldownSkis or CooldownKey; `menuCounter` is the menu label it refreshes.
engine::GameObject* BuildOfferDialog(engine::GameObject* canvas, bool forKeys, ui::Label* menuCounter);

}  // namespace content
