// The run's particle effects: the pick-up and coin reveal bursts that the pickup generator pools,
// the flight's speed lines, the revival, the board breaking, the board's sparks along a wall and
// the glitter of the bonus road. Each effect object carries a PlayParticle (how long it counts as
// playing, its sound) over the particle systems that draw it.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace content {

// The generator's three pools, built under `parent` (the pool object that survives the scene
// change).
struct PickupEffects {
    std::vector<engine::GameObject*> listParCoins;     // a floating coin comes into sight
    std::vector<engine::GameObject*> listParEatCoins;  // a coin is taken (with the coin sound)
    std::vector<engine::GameObject*> listParEatItems;  // any other pickup is taken
};
PickupEffects BuildPickupEffects(engine::GameObject* parent);

// The main page's single effects. The revival and the board breaking are played where the hero
// stands; the speed lines and the bonus-road glitter ride on the main camera.
struct RunEffects {
    engine::GameObject* parSpeedFly = nullptr;
    engine::GameObject* parReborn = nullptr;
    engine::GameObject* parSkisCollider = nullptr;
    engine::GameObject* bonusRoadGlitter = nullptr;  // with BonusRoadGlitter
};
RunEffects BuildRunEffects(engine::GameObject* pageRoot, engine::GameObject* camera);

// The sparks a board throws from one side of its tail (`holder` is its parLeft or parRight).
void AddBoardSparks(engine::GameObject* holder, bool leftSide);

// Keeps the bonus road's glitter going while the hero is on the bonus road.
class BonusRoadGlitter : public engine::BehaviourT<BonusRoadGlitter> {
public:
    void Update() override;

private:
    bool shown_ = false;
};

}  // namespace content
