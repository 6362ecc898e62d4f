// The screen-transition panel: opens itself when its scene starts (and then goes away), and
// plays its closing animation when asked.
#pragma once

#include "platform/engine/Behaviour.h"

class RunEffectPanel : public engine::BehaviourT<RunEffectPanel> {
public:
    bool startOpen = true;
    float timeRun = 1.1f;

    void Start() override;
    void CallClose();
};
