// The settings dialog's line with this device's recovery code: its caption in the player's
// language and the code itself, refreshed when the dialog opens and when the language changes.
// Tapping the code opens a small box to enter another device's code, which moves that
// device's progress here.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

class RecoveryCodeLine : public engine::BehaviourT<RecoveryCodeLine> {
public:
    engine::Ref<ui::Label> textRecoveryCode, valueRecoveryCode;
    // The entry box: hidden until the code is tapped.
    engine::Ref<engine::GameObject> recoveryBox;
    engine::Ref<ui::InputField> fieldCode;
    engine::Ref<ui::Label> textBoxTitle, textState, textButtonApply, textButtonCancel;

    void OnEnable() override;
    void Update() override;
    void ShowLine();
    void ButtonRecoveryCode();
    void ButtonRecoverProgress();
    void ButtonCloseRecovery();

    KD_CALLABLE_TABLE(RecoveryCodeLine) {
        KD_BIND(ShowLine);
        KD_BIND(ButtonRecoveryCode);
        KD_BIND(ButtonRecoverProgress);
        KD_BIND(ButtonCloseRecovery);
    }

private:
    void ShowState();

    int shownLanguage_ = -1;
    bool waiting_ = false;  // a code entered here is on its way to the server
};
