/*
 * Runs the timed offer to continue after a crash. StartShowMessage has to come first: it resets
 * the count and raises `mesShow`, without which the fixed step, the save tap and the outside tap
 * do nothing. From then on the count running out or an outside tap ends the run, while a save tap
 * tries the revival. Each of these ways out clears `mesShow`, so an offer is settled once.
 */
#include "pages/MessageSaveMe.h"

#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "pages/MessageBuyKeys.h"
#include "pages/PageMainGame.h"
#include "pages/RunDialogSupport.h"

void MessageSaveMe::StartShowMessage() {
    dialogs::RefreshShareVideoButton(butShareVideo.get());
    dialogs::SetLanguageText(textSaveMe.get(), AllLanguages::playSaveMe);
    dialogs::SetLanguageText(textButUpVideo.get(), AllLanguages::menuUpVideo);
    if (ui::Label* label = totalTextKey.get()) {
        label->text = std::to_string(Modules::totalKey);
        dialogs::SetLanguageFont(label);
    }
    if (ui::Label* label = textKey.get()) {
        label->text = std::to_string(Modules::KeyCostSaveMe());
        dialogs::SetLanguageFont(label);
    }
    if (ui::Image* ring = iconCooldown.get()) ring->fillAmount = 1;
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // Time is counted in fixed steps: with a `totalTime` of 250, step 100 leaves the ring at 1 -
    // 100/250 = 0.6. A total of zero skips the division and ends the run on the first step.
    if (tunTime < totalTime) {
        ++tunTime;
        if (ui::Image* ring = iconCooldown.get())
            ring->fillAmount = 1 - static_cast<float>(tunTime) / static_cast<float>(totalTime);
    }
    if (tunTime >= totalTime) EndRun();
}

void MessageSaveMe::ButtonSaveMeClick() {
    // The offer has run out (or was never started): the run is already ending.
    if (!mesShow || tunTime >= totalTime) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // This dialog closes whether or not the revival worked. After a refusal the run is not ended
    // here; that choice passes to the dialog opened below.
    if (!Modules::HandleReborn()) {
        engine::GameObject* shortBox = Modules::mesNotEnoughKey.get();
        dialogs::OpenDialog(shortBox);
        if (shortBox)
            if (MessageBuyKeys* buyKeys = shortBox->GetComponent<MessageBuyKeys>())
                buyKeys->StartShowMessage();
    }
    dialogs::CloseDialog(gameObject());
    tunTime = 0;
    mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
    // A tap outside a closing dialog, after the offer was taken or ran out, ends nothing.
    if (!mesShow) return;
    EndRun();
}

void MessageSaveMe::EndRun() {
    mesShow = false;
    dialogs::EndRunAfterCrash();
    gameObject().SetActive(false);
}

void MessageSaveMe::ButtonUploadVideo() {
    engine::GameObject* camera = Modules::MainCamera();
    if (PageMainGame* page = camera ? camera->GetComponent<PageMainGame>() : nullptr)
        page->ButtonUploadVideo(butShareVideo.get());
}
