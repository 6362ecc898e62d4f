/*
 * Runs the race banner through one result per race and opens the result screen afterwards.
 * ResetView arms it by clearing statusRun; the first StartView or ShowConnectionLost sets it, and
 * StartView then does nothing until the next reset. StartView leaves the outcome in mesWin,
 * stringTitle and bonusCoins, which HideEffect reads later, so StartView has to come first.
 * HideNotice closes the banner without opening a result.
 */
#include "race/RunEffectViewEnemy.h"

#include "core/Modules.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "race/ColorBGWinLose.h"
#include "race/MessageResultOnline.h"
#include "race/RaceWinBonus.h"

using engine::GameObject;

namespace {

void SetBannerText(ui::Label* label, std::string text, engine::Color color) {
    if (!label) return;
    label->text = std::move(text);
    label->color = color;
}

}  // namespace

void RunEffectViewEnemy::ResetView() {
    if (ui::Image* avatar = avatarEnemy.get())
        avatar->sprite = Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
    if (engine::Animator* ani = myAni.get()) {
        // No result trigger may stay pending beside the close one.
        ani->ResetTrigger("TriWin");
        ani->ResetTrigger("TriLose");
        ani->SetTrigger("TriClose");
    }
    if (ui::Image* check = imageCheck.get()) check->sprite = nullptr;
    engine::SetShown(imageLoading, true);
    statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    // A second result, or one that comes after the connection notice, must not count the race
    // again.
    if (statusRun) return;
    statusRun = true;
    engine::Animator* ani = myAni.get();
    if (!gameWin) {
        if (ani) {
            ani->ResetTrigger("TriWin");
            ani->ResetTrigger("TriClose");
            ani->SetTrigger("TriLose");
        }
        SetBannerText(textMessage.get(), "YOU\nLOSE", colorLose);
        ++Modules::loseNow;
        mesWin = false;
    } else {
        if (ani) {
            ani->ResetTrigger("TriLose");
            ani->ResetTrigger("TriClose");
            ani->SetTrigger("TriWin");
        }
        SetBannerText(textMessage.get(), "YOU\nWIN", colorWin);
        ++Modules::winNow;
        mesWin = true;
        // A win that reaches no new step must not show the title and coins of an earlier win.
        stringTitle.clear();
        bonusCoins = 0;
        // A win at 99 still counts and brings the total to 100; from then on neither the total nor
        // the ladder moves, and nothing is saved.
        if (Modules::totalWin <= 99) {
            ++Modules::totalWin;
            if (const std::optional<WinBonus> bonus = WinBonusFor(Modules::totalWin, Modules::bonusWin)) {
                // Recorded before the save below, so the next win does not bring the same step
                // again.
                Modules::bonusWin = bonus->bonusWinAfter;
                std::string title = AllLanguages::playWinXTimes[Modules::indexLanguage];
                // Only the first '?' becomes the win count; a text without one is shown as it is.
                if (const auto mark = title.find('?'); mark != std::string::npos)
                    title.replace(mark, 1, std::to_string(bonus->winsNamed));
                stringTitle = std::move(title);
                bonusCoins = bonus->coins;
            }
            Modules::SaveBonusWinFirst();
        }
    }
    Modules::PlayAudioClipFree(audioEffect, false);
}

void RunEffectViewEnemy::HideEffect() {
    gameObject().SetActive(false);
    engine::SetShown(Modules::panelHighScoreNow, true);
    HeroController* hero = HeroController::Main();
    engine::Ref<GameObject> pose;
    if (mesWin) {
        if (hero) hero->SetStopGame();
        engine::SetShown(Modules::runInterface.containUIPlay, false);
        Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
        if (hero) pose = hero->modelIdelWin;
    } else {
        engine::SetShown(Modules::runInterface.containUIPlay, false);
        Modules::ShowMessageWinLose(1, "", 0);
        if (hero) pose = hero->modelIdelLose;
    }
    // The last race's model goes first; without a hero or a parent none replaces it and the
    // reference stays null.
    engine::Destroy(modelResultOnline.get());
    modelResultOnline = nullptr;
    GameObject* parent = Modules::parentResultOnline.get();
    if (GameObject* model = pose.get(); model && parent) {
        GameObject* copy = engine::Instantiate(*model, parent);
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalRotation(engine::Quat::Identity());
        copy->transform().SetLocalScale({1, 1, 1});
        copy->SetActive(true);
        modelResultOnline = copy;
    }
    if (parent) {
        if (ColorBGWinLose* colors = parent->GetComponent<ColorBGWinLose>()) colors->SetColor(mesWin);
        parent->SetActive(true);
    }
    if (GameObject* box = Modules::resultOnlineBox.get()) {
        box->SetActive(true);
        if (MessageResultOnline* result = box->GetComponent<MessageResultOnline>()) result->ShowMessageBox();
    }
    // SendViewEnemyNew stops capturing and accepting frames once this is false.
    Modules::startViewOnline = false;
}

void RunEffectViewEnemy::ShowConnectionLost() {
    // Makes StartView ignore a late result, which would change the counters and the ladder.
    statusRun = true;
    // The room service's own notices are in English, as the room browser's are.
    SetBannerText(textMessage.get(), "CONNECTION\nLOST", colorLose);
    if (engine::Animator* ani = myAni.get()) {
        ani->ResetTrigger("TriWin");
        ani->ResetTrigger("TriLose");
        ani->ResetTrigger("TriClose");
        ani->SetTrigger("TriNotice");
    }
    Modules::PlayAudioClipFree(audioEffect, false);
}

void RunEffectViewEnemy::HideNotice() {
    gameObject().SetActive(false);
    engine::SetShown(Modules::panelHighScoreNow, true);
}
