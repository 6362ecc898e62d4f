// The two-player board dialog: the race counters posted to the score server and the players'
// boards. Until the race is built it shows its title and a close button.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MessageNetwork : public engine::BehaviourT<MessageNetwork> {
public:
    ComingSoon comingSoon;

    // Fills the dialog as it opens.
    void CallStart();
    void ButtonCloseClick();
    void OnEnable() override;

    KD_CALLABLE_TABLE(MessageNetwork) {
        KD_BIND(CallStart);
        KD_BIND(ButtonCloseClick);
    }
};
