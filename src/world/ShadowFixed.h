// The blob shadow under a character: a dark disc laid on the ground below it each frame.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

class ShadowFixed : public engine::BehaviourT<ShadowFixed> {
public:
    engine::Ref<engine::GameObject> shadow;  // the disc
    float maxDistance = 50.0f;

    // The blob's template; a plain dark disc is made when the scene gives none.
    engine::Ref<engine::GameObject> fakeShadow;
    // Where the ground is searched from, straight down; the character itself when not set.
    engine::Ref<engine::GameObject> pointRaycast;
    // The layers that take a shadow; "Trel-Terrain" when left at 0.
    std::uint32_t colliderAllow = 0;
    // The last ground hit.
    engine::Vec3 hit;

    void SetActiveShadow(bool show);
    void RemoveShadow();
    void Awake() override;
    void LateUpdate() override;

private:
    engine::GameObject* MakeShadow(engine::Vec3 point, engine::GameObject* parent);
};
