// One row of the language list: which language it stands for and the list dialog that hears
// about the choice.
#pragma once

#include "platform/engine/Behaviour.h"

class ButtonLanguage : public engine::BehaviourT<ButtonLanguage> {
public:
    int indexLang = 0;
    // The object carrying the MessageListLanguage; it gets "ChangeLanguage" with indexLang.
    engine::Ref<engine::GameObject> listLanguageBox;

    // The row's click handler. The list plays the button sound when it closes, so the row
    // itself plays none (a tap would otherwise click twice).
    void ClickButton();

    KD_CALLABLE_TABLE(ButtonLanguage) { KD_BIND(ClickButton); }
};
