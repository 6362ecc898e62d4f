// The sound cues of a run on screen: a small panel (an icon and a word or two) at the screen's
// edge on the side a sound came from, while the player has the cues on. Left and right sit at
// the sides between the score and the hero; ahead under the score, behind below the hero, clear
// of the item button. Each panel stays a moment and fades; a run that is not being played (the
// menu, a pause) shows none.
#pragma once

#include <array>

#include "core/SoundCues.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

class SoundCueDisplay : public engine::BehaviourT<SoundCueDisplay>, public SoundCueListener {
public:
    static constexpr int kSides = 4;  // in the order of CueSide
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.4f;

    // One panel a side: the panel (with a CanvasGroup for the fade) and its text.
    std::array<engine::Ref<engine::GameObject>, kSides> panels;
    std::array<engine::Ref<ui::Label>, kSides> texts;

    void ShowCue(SoundCue cue, CueSide side) override;
    // The text a cue shows in the current language.
    static const std::string& TextOf(SoundCue cue);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::array<double, kSides> until_{};  // unscaled time each panel goes; 0: not shown
};
