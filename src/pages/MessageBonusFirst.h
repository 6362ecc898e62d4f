// The one-time bonus dialog of the first game over (5000 coins and a hoverboard, given before it
// opens); closing it ends the run as usual. The main page sets its labels.
#pragma once

#include "platform/engine/Behaviour.h"

class MessageBonusFirst : public engine::BehaviourT<MessageBonusFirst> {
public:
    void ButtonCloseBox();

    KD_CALLABLE_TABLE(MessageBonusFirst) { KD_BIND(ButtonCloseBox); }
};
