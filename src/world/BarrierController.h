// The behaviour of one barrier group: for now only the reset of the clearing around a revived
// hero.
#pragma once

#include "platform/engine/Behaviour.h"

class BarrierController : public engine::BehaviourT<BarrierController> {
public:
    // Virtual until the barriers feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ResetBarrier();
};
