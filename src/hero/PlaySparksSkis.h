// The sparks under a board riding along a wall.
#pragma once

#include "platform/engine/Behaviour.h"

class PlaySparksSkis : public engine::BehaviourT<PlaySparksSkis> {
public:
    engine::Ref<engine::GameObject> parLeft, parRight;  // carry a PlayParticle
    void PlayParticle(bool leftSide);
};
