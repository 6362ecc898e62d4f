// The race result dialog: its one button banks the run and brings the player back to the menu.
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"

class MessageResultOnline : public engine::BehaviourT<MessageResultOnline> {
public:
    engine::Ref<ui::Label> textButOkay;

    void ShowMessageBox();
    void UpdateLanguages();
    void ButtonOkayClick();

    KD_CALLABLE_TABLE(MessageResultOnline) {
        KD_BIND(ShowMessageBox);
        KD_BIND(ButtonOkayClick);
    }
};
