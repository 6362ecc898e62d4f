// The invite dialog of the social network: the coins offered for inviting friends. Until the
// social network is built it shows its title and a close button.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MessageInviteFB : public engine::BehaviourT<MessageInviteFB> {
public:
    ComingSoon comingSoon;

    // Fills the dialog as it opens.
    void StartShowMessage();
    void ButtonCloseClick();
    void OnEnable() override;

    KD_CALLABLE_TABLE(MessageInviteFB) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonCloseClick);
    }
};
