// What a pickup is; for now the kind and the reset that the clearing around a revived hero uses.
#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"

class ItemInformation : public engine::BehaviourT<ItemInformation> {
public:
    TypeItems typeItem = TypeItems::coin;

    // Virtual until the pickups feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ResetItem();
};
