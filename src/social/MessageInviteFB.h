// The invite dialog: the coins offered for each friend invited, and the invite button. A player
// who is not logged in is told so, and the invite button stays hidden.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/social/SocialNetwork.h"
#include "platform/ui/Graphic.h"

class MessageInviteFB : public engine::BehaviourT<MessageInviteFB> {
public:
    engine::Ref<ui::Label> textTitle;
    engine::Ref<ui::Label> textNote;
    engine::Ref<ui::Label> textButton;
    engine::Ref<engine::GameObject> buttonInvite;

    // Fills the dialog as it opens.
    void StartShowMessage();
    void ButtonInviteClick();
    void ButtonCloseClick();
    // Pays the invited friends from the day's budget.
    static void RewardInviteFB(const social::Result& result);
    // The invitation the game sends, with or without a reward.
    static void SendInvitation(social::Callback done);

    KD_CALLABLE_TABLE(MessageInviteFB) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonInviteClick);
        KD_BIND(ButtonCloseClick);
    }
};
