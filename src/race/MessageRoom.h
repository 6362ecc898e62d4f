// The room lobby of a room made or joined from the room browser: the room's name and count, the
// competitor, and the master's kick and start buttons. It follows the room while it is open.
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

class MessageRoom : public engine::BehaviourT<MessageRoom> {
public:
    engine::Ref<ui::Label> textTitleMessage, nameCompetitor;
    engine::Ref<ui::Button> butKick, butStart;

    void CallStart();
    void ResetDefault();
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();

    KD_CALLABLE_TABLE(MessageRoom) {
        KD_BIND(CallStart);
        KD_BIND(UpdateStatus);
        KD_BIND(ButtonKick);
        KD_BIND(ButtonStart);
        KD_BIND(ButtonClose);
    }

private:
    void SetButtons(bool enabled);
};
