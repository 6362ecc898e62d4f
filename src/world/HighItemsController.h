// The pickup generator on the pickup pool: for now only the reset the run lifecycle calls.
#pragma once

#include "platform/engine/Behaviour.h"

class HighItemsController : public engine::BehaviourT<HighItemsController> {
public:
    // Virtual until the pickups feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ResetAllItems();
};
