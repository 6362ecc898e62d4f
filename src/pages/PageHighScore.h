// The score page after a run that set a new best score, on the "MainCamera" child of its page
// root: "NEW HIGH SCORE", the best score counting up, and the current character running into
// view. A tap (or the back key) goes on to the mystery-box page while boxes wait, otherwise to
// the leaderboard.
#pragma once

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class PageHighScore : public engine::BehaviourT<PageHighScore>, public PageEntry {
public:
    engine::Ref<ui::Label> textHighScore;    // carries the count-up (EffectUpScore)
    engine::Vec3 pointBeginHero;             // where the model appears (world)
    engine::Vec3 pointShowHero;              // where it runs to and stays
    engine::Vec3 angleBeginHero;             // its rotation, Euler degrees
    float speedMove = 3.0f;                  // world units per second
    engine::Ref<engine::GameObject> myHero;  // the model shown; replaced at the next visit
    engine::Ref<ui::Label> textTitleHighScore;
    engine::Ref<ui::Label> textTapToContinue;

    // Virtual so the run lifecycle can be tried on a stand-in.
    void CallStart() override;
    void ChangeAllLanguage();
    void TapToContinue();
    void MovePageOver();

    void Update() override;

    KD_CALLABLE_TABLE(PageHighScore) {
        KD_BIND(CallStart);
        KD_BIND(ChangeAllLanguage);
        KD_BIND(TapToContinue);
        KD_BIND(MovePageOver);
    }

private:
    void ShowHero();
};
