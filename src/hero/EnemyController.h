// The chaser behaviour: for now only the restart the run lifecycle calls after a revival.
#pragma once

#include "platform/engine/Behaviour.h"

class EnemyController : public engine::BehaviourT<EnemyController> {
public:
    // Virtual until the chaser feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ReStart();
};
