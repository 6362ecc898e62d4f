// The daily challenge word's dialog, on the main page's camera beside the page: the word in use
// (with the cancel button), or the one the score server publishes today (with the apply button;
// the very first one is taken without asking), or the empty state when there is none, the
// server cannot be reached or its answer cannot be read.
#pragma once

#include "missions/DailyOfferDialog.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Routine.h"

class ChallengeController : public engine::BehaviourT<ChallengeController>,
                            public missions::DailyOfferDialog {
public:
    engine::Ref<ui::Label> textValueText;  // the word

    // At every menu reset: the word in use, or a fetch.
    void StartShowMessage(bool updateLanguages = false);
    // Before the dialog opens: its texts in the current language.
    void UpdateLanguage();
    void HandleFailLoad();
    void SetValueContent(const std::string& dataString);
    engine::Routine GetValueChallenge();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();
    void GetNewChallenge();

    KD_CALLABLE_TABLE(ChallengeController) {
        KD_BIND(UpdateLanguage);
        KD_BIND(HandleFailLoad);
        KD_BIND(ButtonApplyCancelClick);
        KD_BIND(ButtonCloseClick);
        KD_BIND(GetNewChallenge);
    }

private:
    void StartFetch();
};
