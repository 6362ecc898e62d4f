// The blob shadow under a character: a dark disc laid on the ground below it each frame.
#pragma once

#include "platform/engine/Behaviour.h"

class ShadowFixed : public engine::BehaviourT<ShadowFixed> {
public:
    engine::Ref<engine::GameObject> shadow;  // the disc
    float maxDistance = 50.0f;

    void SetActiveShadow(bool show);
    void RemoveShadow();
    void LateUpdate() override;
};
