// The race banner on the opponent's panel: it shows the opponent's picture and live view during
// the race, then the result once, and when its result animation ends it stops the race and opens
// the result screen.
#pragma once

#include <string>

#include "core/SceneTypes.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"

class RunEffectViewEnemy : public engine::BehaviourT<RunEffectViewEnemy> {
public:
    engine::Ref<ui::Label> textMessage;
    engine::Color colorWin = engine::Color{0, 1, 0, 1};
    engine::Color colorLose = engine::Color{1, 0, 0, 1};
    audio::ClipPtr audioEffect;
    engine::Ref<ui::Image> avatarEnemy;
    engine::Ref<ui::Image> imageCheck;
    engine::Ref<engine::GameObject> imageLoading;
    engine::Ref<engine::Animator> myAni;
    bool statusRun = false;
    engine::Ref<engine::GameObject> modelResultOnline;
    bool mesWin = true;
    std::string stringTitle;
    int bonusCoins = 0;

    // At the start of each race run.
    void ResetView();
    void StartView(bool gameWin);
    // The end of the result animation.
    void HideEffect();
    // The link to the room service broke mid-race: the race is over for this device (counted as
    // abandoned), but its run goes on alone, so the banner only says so and leaves.
    void ShowConnectionLost();
    void HideNotice();

    KD_CALLABLE_TABLE(RunEffectViewEnemy) {
        KD_BIND(ResetView);
        KD_BIND(StartView);
        KD_BIND(HideEffect);
        KD_BIND(HideNotice);
    }
};
