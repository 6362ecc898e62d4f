// The two-player race's connection to the room service: joining and leaving rooms, the start of
// the race and the live view. Until the race is built there is never a room, so the calls the run
// makes into it have nothing to do.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class NetworkMagnager : public engine::BehaviourT<NetworkMagnager> {
public:
    // Leaves the room when the hero crashes during a race.
    void CancelRoom();

    KD_CALLABLE_TABLE(NetworkMagnager) { KD_BIND(CancelRoom); }
};
