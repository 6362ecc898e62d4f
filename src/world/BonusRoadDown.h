// A tile of the bonus road that gives way under the hero: it dips, springs back and then drops
// away. The fields are the segment data; the motion comes with the bonus-road feature.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class BonusRoadDown : public engine::BehaviourT<BonusRoadDown> {
public:
    engine::Ref<engine::GameObject> parentTran;  // the tile that moves
    engine::Vec2 timeFall{0.1f, 0.5f};           // bounds of the pause before the drop, seconds
    float timeDownStart = 0.2f;
    float timeDownEnd = 0.4f;
    float timeDownTrap = 2.0f;
    float speedDownStart = 16.0f;
    float speedDownEnd = 8.0f;
    float speedDownTrap = 70.0f;
    bool statusRun = false;
    float runStart = 0;
    float runEnd = 0;
    float runTrap = 0;
    bool startRunStart = false;
    bool startRunEnd = false;
    bool startRunTrap = false;
    int percentPlay = 100;

    // A dropping tile is no ground for the hero.
    bool GetStatusTrap() const { return startRunTrap; }
};
