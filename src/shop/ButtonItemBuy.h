// A consumable button of a run: a head start (a hoverbike flight) or a score booster (+1 to the
// multiplier), spent from the stock bought in the shop. The head-start button also ends the
// first-run guide.
#pragma once

#include <string>

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class ButtonItemBuy : public engine::BehaviourT<ButtonItemBuy>, public RunItemButton {
public:
    std::string codeItem;  // "headStart" or "scoreBooster", set by the main page

    void ClickButton();
    // At the end of the closing animation: the other buttons drop into the freed place.
    void AddForeDown();
    void RemoveGuide();
    // The head start's lock: shown while the hoverbike is held back. Other buttons have none.
    void ShowHoverbikeAllowed(bool allowed) override;

    KD_CALLABLE_TABLE(ButtonItemBuy) {
        KD_BIND(ClickButton);
        KD_BIND(AddForeDown);
        KD_BIND(RemoveGuide);
    }
};
