// The share dialog of the social network: the reward offered for sharing the game. Until the
// social network is built it shows its title and a close button.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MessageShareFB : public engine::BehaviourT<MessageShareFB> {
public:
    ComingSoon comingSoon;

    // Fills the dialog as it opens.
    void StartShowMessage();
    void ButtonCloseClick();
    void OnEnable() override;

    KD_CALLABLE_TABLE(MessageShareFB) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonCloseClick);
    }
};
