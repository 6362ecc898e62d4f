// The race result screen's backdrop: green for a win, red for a loss.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/render/SceneComponents.h"

class ColorBGWinLose : public engine::BehaviourT<ColorBGWinLose> {
public:
    render::MaterialPtr matBackground, matGlow;
    engine::Color winBackground, loseBackground, winGlow, loseGlow;

    void SetColor(bool winStatus);
};
