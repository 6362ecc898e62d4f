// Spins a board thumbnail about its own z axis while its list entry is selected, and puts it
// back at its resting angles when the entry is let go.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class RotateZModels : public engine::BehaviourT<RotateZModels> {
public:
    float speedRotate = 100;  // degrees per second
    bool startStatus = false;
    engine::Vec3 originAngle{0, 0, 0};

    void StartRotate() { startStatus = true; }
    void StopRotate();
    void FixedUpdate() override;
};
