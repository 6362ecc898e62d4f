// The settings dialog's line with this device's recovery code: its caption in the player's
// language and the code itself, refreshed when the dialog opens and when the language changes.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Controls.h"

class RecoveryCodeLine : public engine::BehaviourT<RecoveryCodeLine> {
public:
    engine::Ref<ui::Label> textRecoveryCode, valueRecoveryCode;

    void OnEnable() override;
    void Update() override;
    void ShowLine();

    KD_CALLABLE_TABLE(RecoveryCodeLine) { KD_BIND(ShowLine); }

private:
    int shownLanguage_ = -1;
};
