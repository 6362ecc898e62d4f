// The room dialog of the two-player race: who is in the room and when the race starts. Until the
// race is built it shows its title and a close button.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MessageRoom : public engine::BehaviourT<MessageRoom> {
public:
    ComingSoon comingSoon;

    // Fills the dialog as it opens.
    void UpdateStatus();
    void ButtonCloseClick();
    void OnEnable() override;

    KD_CALLABLE_TABLE(MessageRoom) {
        KD_BIND(UpdateStatus);
        KD_BIND(ButtonCloseClick);
    }
};
