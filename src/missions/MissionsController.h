// The daily missions, on the main page's camera beside the page: the mission in use, its dialog
// and its reward. Until missions are built the dialog shows its title and a close button, and
// nothing is fetched or counted here.
#pragma once

#include "core/ComingSoon.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class MissionsController : public engine::BehaviourT<MissionsController> {
public:
    engine::Ref<engine::GameObject> missionsBox;
    ComingSoon comingSoon;  // the dialog's title

    // At every menu reset: opens the dialog for new data, or fetches it.
    void StartShowMessage();
    // Before the dialog opens: its texts in the current language.
    void UpdateLanguage();
    void ButtonCloseClick();

    KD_CALLABLE_TABLE(MissionsController) {
        KD_BIND(StartShowMessage);
        KD_BIND(UpdateLanguage);
        KD_BIND(ButtonCloseClick);
    }
};
