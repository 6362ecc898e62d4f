// The accessibility page, opened from the settings dialog: less motion, the sound cues shown on
// screen, and the desktop controls' keys (two an action, each changed by clicking it and
// pressing the new key), with the default keys and the one-hand layout a click away. Every
// change is written to the store at once, as the settings dialog's are.
#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Graphic.h"

class MessageControls : public engine::BehaviourT<MessageControls> {
public:
    engine::Ref<ui::Label> textTitle, textReducedMotion, valueReducedMotion, textSoundCues, valueSoundCues,
        textButtonDefaultKeys, textButtonOneHand;
    // One caption an action and its two keys, in the order of input::Action.
    std::array<engine::Ref<ui::Label>, input::kActionCount> textActions;
    std::array<std::array<engine::Ref<ui::Label>, input::kKeysPerAction>, input::kActionCount> valueKeys;

    void StartShowMessage();
    void ButtonReducedMotion();
    void ButtonSoundCues();
    // Waits for the next key and puts it in that slot; Escape leaves the slot as it was.
    void ButtonKey(input::Action action, int slot);
    void ButtonDefaultKeys();
    void ButtonOneHand();
    void ButtonCloseControls();
    void Update() override;  // the back key
    void OnDisable() override;

    KD_CALLABLE_TABLE(MessageControls) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonReducedMotion);
        KD_BIND(ButtonSoundCues);
        KD_BIND(ButtonDefaultKeys);
        KD_BIND(ButtonOneHand);
        KD_BIND(ButtonCloseControls);
    }

private:
    bool mirrored_ = false;  // laid out for a language read from the right
    void ShowValues();
    void UseKeys(const input::KeyBindings& keys);
};
