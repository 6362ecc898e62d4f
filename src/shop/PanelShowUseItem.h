// One power-up timer bar of a run. It draws the power-up's duration, counts it in fixed steps
// (the jetpack and hoverbike bars always, the others only in play and not during a flight),
// shows the share left as a filled bar, and when the time is up closes ("TriClose", 0.3 s) and
// applies the power-up's ending. Bars stack in two columns on the interface's 2D physics.
#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Math.h"

namespace ui {
class Image;
}

class PanelShowUseItem : public engine::BehaviourT<PanelShowUseItem> {
public:
    // Even slots sit in the left column, odd ones in the right, row = slot / 2.
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    engine::Vec2 timeUseItem{0, 0};  // shortest and longest duration in seconds, set by the creator
    int totalTime = 0;               // the drawn duration, in fixed steps
    int runTimeCool = 0;             // fixed steps counted so far
    engine::Ref<ui::Image> imgProgressBar;
    bool handleContent = true;  // apply the power-up's ending when the bar goes

    // Starts the count again with a duration drawn from [newTime.x, newTime.y], in whole seconds
    // (halves to even), turned into fixed steps. A bar that was closing opens again.
    void ResetTime(engine::Vec2 newTime);
    // Ends the bar at the next fixed step, with or without the power-up's ending.
    void RemovePanel(bool handleContentInput);
    void SetClosePanel();
    void DestroyPanel();
    bool closing() const { return closing_; }

    void Start() override;
    void FixedUpdate() override;

    KD_CALLABLE_TABLE(PanelShowUseItem) { KD_BIND(DestroyPanel); }

private:
    bool closing_ = false;
    bool droppedIn_ = false;  // the first push into the column is given
};
