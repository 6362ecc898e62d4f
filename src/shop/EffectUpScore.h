// The count-up of a number label: from 0 to the score over `timeEffect` fixed steps, the label
// swelling and turning `colorEffect` in the first half and going back in the second, ending on
// the score in its own colour and size. Used by the score, shop, character and leaderboard pages.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class EffectUpScore : public engine::BehaviourT<EffectUpScore> {
public:
    int timeEffect = 10;     // fixed steps of the whole count
    int timeHalfEffect = 5;  // steps of each phase; timeEffect / 2 before the first frame
    engine::Color colorEffect{1, 0.92f, 0.016f, 1};  // yellow
    int addSizeFont = 5;
    engine::Color oldColor = engine::Color::White();
    int oldSize = 0;

    void Start() override;
    // Counts from 0 again, also when an earlier count has not finished.
    void StartEffect(float score);
    void FixedUpdate() override;

    bool running() const { return running_; }

private:
    // Takes the label's own colour and size, once: a count started before the first frame
    // must not take an unset colour for the label's own.
    void Record();
    ui::Label* label() const { return gameObject().GetComponent<ui::Label>(); }

    bool recorded_ = false;
    bool running_ = false;
    bool rising_ = true;
    int stepInPhase_ = 0;
    float score_ = 0;
    float total_ = 0;
    float step_ = 0;
    engine::Color colorNow_;
    engine::Color colorStep_;
    float sizeNow_ = 0;
    float sizeStep_ = 0;
};
