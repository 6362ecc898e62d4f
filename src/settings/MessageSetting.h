// The settings dialog, opened from the menu's gear and from the pause dialog: sound, music,
// effects, swipe sensitivity, the curved world and the language list. Until it is built it shows
// its title and a close button.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MessageSetting : public engine::BehaviourT<MessageSetting> {
public:
    ComingSoon comingSoon;

    // Fills the dialog as it opens.
    void StartShowMessage();
    void ButtonCloseClick();
    void OnEnable() override;

    KD_CALLABLE_TABLE(MessageSetting) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonCloseClick);
    }
};
