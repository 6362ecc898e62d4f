// The find-opponent dialog of the two-player race, opened from the menu: a random or a named room.
// Until the race is built it shows its title and a close button.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MessageFindOpponent : public engine::BehaviourT<MessageFindOpponent> {
public:
    ComingSoon comingSoon;

    // Fills the dialog as it opens.
    void CallStart();
    void ButtonCloseClick();
    void OnEnable() override;

    KD_CALLABLE_TABLE(MessageFindOpponent) {
        KD_BIND(CallStart);
        KD_BIND(ButtonCloseClick);
    }
};
