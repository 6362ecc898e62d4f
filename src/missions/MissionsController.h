// The daily mission's dialog, on the main page's camera beside the page: the mission in use
// (with the cancel button), or the one the score server publishes today (with the apply button;
// the very first one is taken without asking), or the empty state when there is none, the
// server cannot be reached or its answer cannot be read.
#pragma once

#include "missions/DailyOfferDialog.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Routine.h"

class MissionsController : public engine::BehaviourT<MissionsController>, public missions::DailyOfferDialog {
public:
    engine::Ref<ui::Image> iconRequire;  // the collectible's picture
    engine::Ref<ui::Image> iconResult;   // the reward's picture
    engine::Ref<ui::Label> numRequire;   // "x" and the count
    engine::Ref<ui::Label> numResult;    // "x" and the reward amount

    // At every menu reset: the mission in use, or a fetch.
    void StartShowMessage(bool updateLanguages = false);
    // Before the dialog opens: its texts in the current language.
    void UpdateLanguage();
    void HandleFailLoad();
    void SetValueContent(const std::string& dataString);
    engine::Routine GetValueMissions();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();
    void GetNewMissions();

    KD_CALLABLE_TABLE(MissionsController) {
        KD_BIND(UpdateLanguage);
        KD_BIND(HandleFailLoad);
        KD_BIND(ButtonApplyCancelClick);
        KD_BIND(ButtonCloseClick);
        KD_BIND(GetNewMissions);
    }

private:
    void StartFetch();
};
