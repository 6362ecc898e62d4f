// The card of a mystery-box reward template: which name and description it shows and the
// range its amount is drawn from.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class ItemBonusInformation : public engine::ComponentT<ItemBonusInformation> {
public:
    int codeItem = 0;  // not read by the page
    int indexInfo = 0;
    engine::Vec2 valueItem{0, 0};  // smallest and largest amount
};
