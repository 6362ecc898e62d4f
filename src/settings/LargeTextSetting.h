// The larger-text row of the settings dialog: its caption and an on/off button that draws the
// interface's text a quarter larger. It sits on the dialog's own object and fills itself when
// the dialog opens and when the language list relabels the dialog (StartShowMessage).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"

class LargeTextSetting : public engine::BehaviourT<LargeTextSetting> {
public:
    engine::Ref<ui::Label> textLargeText, valueLargeText;

    void StartShowMessage();
    void ButtonLargeText();
    void OnEnable() override { StartShowMessage(); }

    KD_CALLABLE_TABLE(LargeTextSetting) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonLargeText);
    }
};
