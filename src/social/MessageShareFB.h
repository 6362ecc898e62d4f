// The share dialog: the character a share unlocks, and the share button. A player who is not
// logged in is told so, and the share button stays hidden.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

class MessageShareFB : public engine::BehaviourT<MessageShareFB> {
public:
    engine::Ref<ui::Label> textTitle;
    engine::Ref<ui::Label> textNote;
    engine::Ref<ui::Label> textButton;
    engine::Ref<engine::GameObject> buttonShare;

    // Fills the dialog as it opens.
    void StartShowMessage();
    void ButtonShareClick();
    void ButtonCloseClick();

    KD_CALLABLE_TABLE(MessageShareFB) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonShareClick);
        KD_BIND(ButtonCloseClick);
    }
};

// What a dialog of the social network says: the offer when the player can act on it, the
// log-in notice otherwise. Shared by the share and invite dialogs.
struct SocialCaptions {
    const AllLanguages::Text* title;
    const AllLanguages::Text* note;
    const AllLanguages::Text* button;
};
void ShowSocialCaptions(ui::Label* title, ui::Label* note, ui::Label* button, engine::GameObject* action,
                        const SocialCaptions& captions);
