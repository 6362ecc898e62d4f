// Called by dialog animations: the end of a closing animation takes the dialog off the screen,
// and the start of an opening one plays the dialog sound.
#pragma once

#include "platform/engine/Behaviour.h"

class DeactiveMessageBox : public engine::BehaviourT<DeactiveMessageBox> {
public:
    void DeactiveBox();
    void PlayAudioShow();

    KD_CALLABLE_TABLE(DeactiveMessageBox) {
        KD_BIND(DeactiveBox);
        KD_BIND(PlayAudioShow);
    }
};
