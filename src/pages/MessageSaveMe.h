// The save-me offer after a fatal crash: the key cost of a revival (1, 2, 4 … in one run), the
// keys owned, and a ring that empties over `timeCooldown` seconds. Tapping save-me revives the
// hero or, short of keys, opens the not-enough-keys dialog; the ring running out or a tap
// outside the dialog ends the run.
//
// Scene shape: the dialog object carries this behaviour, a DeactiveMessageBox and the dialog
// animator (its closing ends in "DeactiveBox"). The hero opens it with "TriOpen" and then calls
// StartShowMessage by name.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class MessageSaveMe : public engine::BehaviourT<MessageSaveMe> {
public:
    engine::Ref<ui::Image> iconCooldown;  // the countdown ring (a filled image)
    engine::Ref<ui::Label> textKey;       // the key cost
    engine::Ref<ui::Label> totalTextKey;  // the keys owned
    int timeCooldown = 3;                 // seconds
    bool mesShow = false;                 // the countdown runs
    int totalTime = 0;                    // the countdown's length in fixed steps
    int tunTime = 0;                      // fixed steps counted
    engine::Ref<engine::GameObject> butShareVideo;
    engine::Ref<ui::Label> textSaveMe;
    engine::Ref<ui::Label> textButUpVideo;

    // Fills the labels and starts the countdown with a full ring.
    void StartShowMessage();
    // Only while the countdown runs: revive, or open the not-enough-keys dialog.
    void ButtonSaveMeClick();
    // The share-video button belongs to the main page's recording; it calls the page's own.
    void ButtonUploadVideo();
    void PanelOutsideClick();

    // The countdown advances with the physics, so it stops while the game is paused.
    void FixedUpdate() override;

    KD_CALLABLE_TABLE(MessageSaveMe) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonSaveMeClick);
        KD_BIND(ButtonUploadVideo);
        KD_BIND(PanelOutsideClick);
    }

private:
    void EndRun();
};
