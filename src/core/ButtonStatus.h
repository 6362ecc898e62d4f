// A button that is switched between usable and unusable, each with its own colours for the
// background and for the text and icon (the pause button during a two-player race, the video
// upload button once used).
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"

class ButtonStatus : public engine::BehaviourT<ButtonStatus> {
public:
    engine::Ref<ui::Image> myBackground;
    engine::Ref<ui::Label> myText;  // optional
    engine::Ref<ui::Image> myIcon;  // optional
    engine::Color enableColorBackground = engine::Color::White();
    engine::Color disableColorBackground{0.55f, 0.55f, 0.55f, 1};
    engine::Color enableColorText = engine::Color::White();
    engine::Color disableColorText{0.8f, 0.8f, 0.8f, 1};

    void Enable();
    void Disable();

private:
    void Apply(bool usable);
};
