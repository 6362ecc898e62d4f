#include "world/CurvedController.h"

#include "core/Modules.h"
#include "platform/engine/Random.h"

namespace {
// One value's step: draw a rate when it is not drifting, else move it and stop at a bound.
void Drift(float& value, float min, float max, engine::Vec2 speed, bool& running, float& change) {
    if (!running) {
        change = engine::Random::Cosmetic().Range(speed.x, speed.y) * Modules::speedGame;
        running = true;
        return;
    }
    value += change;
    if (value > max) {
        value = max;
        running = false;
    } else if (value < min) {
        value = min;
        running = false;
    }
}
}  // namespace

void CurvedController::Start() {
    // Bound even when the setting is off: switched on later, the object wakes without a Start.
    myCurved = gameObject().GetComponent<render::CurvedWorldController>();
    if (Modules::curvedWorld != 1) gameObject().SetActive(false);
}

void CurvedController::FixedUpdate() {
    render::CurvedWorldController* curved = myCurved.get();
    if (!curved || Modules::statusGame != StatusGame::play) return;
    render::CurvedWorld& c = curved->curve;
    Drift(c.horizontalBend, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
    Drift(c.verticalBend, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
    Drift(c.horizontalBias, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
    Drift(c.verticalBias, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}
