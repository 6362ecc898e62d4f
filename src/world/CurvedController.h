// The wandering bend of the world. On the object that carries the curved world's controller:
// every fixed step of a run each of the four values (horizontal bend, vertical bend,
// horizontal bias, vertical bias) drifts at a rate drawn from its speed range times the game
// speed, until it reaches one of its bounds; there it stops, and the next step draws a new rate,
// so the road sways one way and another, faster as the run speeds up. With the curved world
// switched off in the settings the object is made inactive before the first frame, and the
// world is drawn flat. The rates come from the cosmetic random stream: the bend never moves the
// run's own numbers.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/CurvedWorldController.h"

class CurvedController : public engine::BehaviourT<CurvedController> {
public:
    engine::Ref<render::CurvedWorldController> myCurved;

    float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
    float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
    engine::Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    engine::Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

    void Start() override;
    void FixedUpdate() override;
};
