// The hero behaviour: for now only what the run lifecycle calls on the playing hero. The hero
// feature (locomotion, crashes, power-ups) builds the rest of it here.
#pragma once

#include "hero/StatusHero.h"
#include "platform/engine/Behaviour.h"

class HeroController : public engine::BehaviourT<HeroController> {
public:
    StatusHero statusHero = StatusHero::run;

    // Virtual until the hero feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ResetItemUse();
    virtual void ReStart();
    // The height of the ground under the hero (the terrain stores it with the resume point).
    virtual float GetGroundNear();
};
