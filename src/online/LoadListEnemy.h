// The rivals-list loader on the resource holder; for now only the start that every run reset
// calls. The score server feature builds the loading here.
#pragma once

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"

class LoadListEnemy : public engine::BehaviourT<LoadListEnemy>, public RivalListLoader {
public:
    // Virtual until the score server feature lands, so the run lifecycle can be tried on a
    // stand-in.
    void CallStart() override;
};
