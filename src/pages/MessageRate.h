// The rate dialog the menu offers: rating opens the game's store page and is remembered, so the
// offer is not made again.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class MessageRate : public engine::BehaviourT<MessageRate> {
public:
    engine::Ref<ui::Label> textTitle;
    engine::Ref<ui::Label> textNote;
    engine::Ref<ui::Label> textButton;
    std::string linkStorePage;  // the game's page in the store (a scene setting)

    void StartShowMessage();
    void ButtonRateClick();
    void ButtonCloseClick();

    KD_CALLABLE_TABLE(MessageRate) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonRateClick);
        KD_BIND(ButtonCloseClick);
    }
};
