/*
 * Fills the labels when the dialog opens and sends both buttons through one closing path, so
 * rating also plays the button sound and reaches the interstitial step.
 */
#include "pages/MessageRate.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "pages/RunDialogSupport.h"
#include "platform/device/OpenAddress.h"

void MessageRate::StartShowMessage() {
    dialogs::SetLanguageText(textTitle.get(), AllLanguages::menuRate);
    dialogs::SetLanguageText(textNote.get(), AllLanguages::menuNoteRate, true);
    dialogs::SetLanguageText(textButton.get(), AllLanguages::menuButtonRate);
}

void MessageRate::ButtonRateClick() {
    device::OpenAddress(linkStorePage);
    // Recorded on the tap itself, whether or not the page opened.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() {
    dialogs::CloseDialog(gameObject());
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    dialogs::MaybeShowInterstitial();
}
