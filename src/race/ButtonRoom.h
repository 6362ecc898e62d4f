// A row of the room browser's list: a tap joins the room it names.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"

class ButtonRoom : public engine::BehaviourT<ButtonRoom> {
public:
    std::string nameRoom = "Room1";
    engine::Ref<engine::GameObject> networkManagerBox;  // the room browser

    void ClickButton();

    KD_CALLABLE_TABLE(ButtonRoom) { KD_BIND(ClickButton); }
};
