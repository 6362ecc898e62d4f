// The camera's fog during a balloon flight: the fog recedes as the camera climbs and comes back
// at the landing.
#pragma once

#include "platform/engine/Behaviour.h"

class ChangeHeightFog : public engine::BehaviourT<ChangeHeightFog> {
public:
    float fogStart = 70.0f, fogEnd = 130.0f;  // the ground-level fog, captured at start
    float heightFull = 60.0f;                 // height at which the fog has receded fully

    void ResetValue();
    void Awake() override;
    void LateUpdate() override;
};
