// A consumable button of a run (head start or score booster); for now only its kind, which the
// hoverbike lock reads.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class ButtonItemBuy : public engine::BehaviourT<ButtonItemBuy> {
public:
    std::string codeItem;  // "headStart" or "scoreBooster", set by the main page
};
