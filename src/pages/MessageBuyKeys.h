// The not-enough-keys dialog, opened when save-me was tapped with too few keys: it shows the
// cost and the keys owned (the main page's key labels), lets the player try the revival again
// or give up and end the run.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

class MessageBuyKeys : public engine::BehaviourT<MessageBuyKeys> {
public:
    // The title, set in the current language each time the dialog opens.
    engine::Ref<ui::Label> textTitle;

    void StartShowMessage();
    // Revives when the keys now suffice; otherwise the run ends.
    void ButtonApply();
    void ButtonCancel();

    KD_CALLABLE_TABLE(MessageBuyKeys) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonApply);
        KD_BIND(ButtonCancel);
    }
};
