// The pause dialog: time stops while it is open. Resume closes it and starts the 3, 2, 1
// countdown, which lets time run again on its last beat; home ends the run at once, keeping its
// coins and a new best score but showing no after-run page.
//
// Scene shape: the dialog animator runs in unscaled time (it opens and closes while time is
// stopped) and its closing ends in "DeactiveBox" (DeactiveMessageBox).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class PageMainGame;

class MessagePauseGame : public engine::BehaviourT<MessagePauseGame> {
public:
    engine::Ref<engine::GameObject> countTimeResume;  // the resume countdown dialog
    engine::Ref<engine::GameObject> effectCount;      // template of the countdown number
    engine::Ref<engine::GameObject> butShareVideo;
    engine::Ref<ui::Label> textSetting;
    engine::Ref<ui::Label> textGoHome;
    engine::Ref<ui::Label> textButUpVideo;

    // After the main page opened the dialog: the labels in the current language, time stops.
    void ShowMessageBox();
    // The labels again, for a language change while the dialog is open.
    void UpdateLanguages();
    void ButtonCloseClick();
    void ButtonHomeClick();
    // The settings and share-video buttons belong to the main page; they call its own.
    void ButtonSettingClick();
    void ButtonUploadVideo();

    // The back key resumes, as the resume button does.
    void Update() override;

    KD_CALLABLE_TABLE(MessagePauseGame) {
        KD_BIND(ShowMessageBox);
        KD_BIND(UpdateLanguages);
        KD_BIND(ButtonCloseClick);
        KD_BIND(ButtonHomeClick);
        KD_BIND(ButtonSettingClick);
        KD_BIND(ButtonUploadVideo);
    }

private:
    // The page under the dialog: the main page during a run.
    static PageMainGame* MainPageOnScreen();
};
