#include "pages/MessagePauseGame.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "pages/MessageTimeCount.h"
#include "pages/PageMainGame.h"
#include "pages/RunDialogSupport.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

void MessagePauseGame::ShowMessageBox() {
    dialogs::RefreshShareVideoButton(butShareVideo.get());
    UpdateLanguages();
    engine::Time::timeScale = 0;
}

void MessagePauseGame::UpdateLanguages() {
    dialogs::SetLanguageText(textSetting.get(), AllLanguages::playSetting);
    dialogs::SetLanguageText(textGoHome.get(), AllLanguages::playGoHome);
    dialogs::SetLanguageText(textButUpVideo.get(), AllLanguages::menuUpVideo);
}

void MessagePauseGame::ButtonCloseClick() {
    engine::GameObject* countdown = countTimeResume.get();
    // A second tap (or back press) while the dialog is still closing would start a second
    // countdown next to the first.
    if (countdown && countdown->activeSelf()) return;
    dialogs::CloseDialog(gameObject());
    if (countdown) {
        countdown->SetActive(true);
        if (MessageTimeCount* count = countdown->GetComponent<MessageTimeCount>()) {
            count->effectTimeShow = effectCount;
            count->StartCount();
        }
    }
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Modules::CheckShowAds();
    engine::Time::timeScale = 1;
    Modules::UpdateIndexRunTerrain();
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    const std::int64_t coins = std::int64_t(Modules::totalCoin) + Modules::coinPlayer;
    Modules::totalCoin = static_cast<int>(std::min<std::int64_t>(coins, INT_MAX));
    Modules::SaveCoin();
    gameObject().SetActive(false);
    Modules::autoTapPlay = false;
    // The main page's reset ends in the run reset; without the page the run state is at
    // least put back to the menu.
    // (Nobody answers when the camera carries no page, as in the dialog's own tests.)
    if (!engine::SendMessageIfHandled(Modules::MainCamera(), "ResetGame")) Modules::ResetGame();
}

void MessagePauseGame::ButtonSettingClick() {
    if (PageMainGame* page = MainPageOnScreen()) page->ButtonSettingClick();
}

void MessagePauseGame::ButtonUploadVideo() {
    if (PageMainGame* page = MainPageOnScreen()) page->ButtonUploadVideo(butShareVideo.get());
}

PageMainGame* MessagePauseGame::MainPageOnScreen() {
    engine::GameObject* camera = Modules::MainCamera();
    return camera ? camera->GetComponent<PageMainGame>() : nullptr;
}

void MessagePauseGame::Update() {
    if (input::Input::BackKeyDown()) ButtonCloseClick();
}
