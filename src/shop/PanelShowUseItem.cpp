#include "shop/PanelShowUseItem.h"

#include "core/Modules.h"
#include "platform/engine/Random.h"

void PanelShowUseItem::ResetTime(engine::Vec2 newTime) {
    timeUseItem = newTime;
    const int seconds = engine::RoundToInt(engine::Random::Range(newTime.x, newTime.y));
    totalTime = Modules::SecondsToTimePerFrame(seconds);
    runTimeCool = 0;
}

// Stand-in bodies until the timer bars are written.
void PanelShowUseItem::RemovePanel(bool) {}
void PanelShowUseItem::SetClosePanel() {}
void PanelShowUseItem::DestroyPanel() {}
void PanelShowUseItem::Start() {}
void PanelShowUseItem::FixedUpdate() {}
