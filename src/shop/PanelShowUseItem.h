// One power-up timer bar of a run: which power-up it times, the slot it sits in and the duration
// it counts. Modules::SetPanelShowItem creates and renews the bars; the counting itself is the
// bar's own business.
#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class PanelShowUseItem : public engine::BehaviourT<PanelShowUseItem> {
public:
    // Even slots sit in the left column, odd ones in the right, row = slot / 2.
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    engine::Vec2 timeUseItem{0, 0};  // shortest and longest duration in seconds, set by the creator
    int totalTime = 0;               // the drawn duration, in fixed steps
    int runTimeCool = 0;             // fixed steps counted so far

    // Starts the count again with a duration drawn from [newTime.x, newTime.y], in whole seconds
    // (halves to even), turned into fixed steps.
    void ResetTime(engine::Vec2 newTime);
};
