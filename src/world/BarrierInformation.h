// What the hero needs to know about a touchable part of a barrier; for now the two fields the
// clearing around a revived hero reads.
#pragma once

#include "platform/engine/Behaviour.h"

class BarrierInformation : public engine::BehaviourT<BarrierInformation> {
public:
    // Survives the clearing (ground-like parts).
    bool neverDestroy = false;
    // The barrier group the clearing resets and hides.
    engine::Ref<engine::GameObject> parentBarrier;
};
