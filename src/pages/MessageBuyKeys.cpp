#include "pages/MessageBuyKeys.h"

#include "core/Modules.h"
#include "pages/RunDialogSupport.h"

void MessageBuyKeys::StartShowMessage() {
    dialogs::SetLanguageText(textTitle.get(), AllLanguages::heroNotEnough);
    // Whatever page the camera carries fills the two labels; the dialog also opens over a scene
    // with no main page (its own tests, a stand-in page), where nobody answers.
    engine::GameObject* mainPage = Modules::MainCamera();
    engine::SendMessageIfHandled(mainPage, "UpdateNeedKeys", dialogs::KeyCostShown());
    engine::SendMessageIfHandled(mainPage, "UpdateKeys");
}

void MessageBuyKeys::ButtonApply() {
    if (!Modules::HandleReborn()) {
        dialogs::EndRunAfterCrash();
        Modules::PlayAudioClipFree(Modules::audioButton, false);
    }
    gameObject().SetActive(false);
}

void MessageBuyKeys::ButtonCancel() {
    dialogs::MaybeShowInterstitial();
    dialogs::EndRunAfterCrash();
    gameObject().SetActive(false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}
