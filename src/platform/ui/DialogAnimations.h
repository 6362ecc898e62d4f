// The opening and closing animations of dialogs and panels, driven by the triggers "TriOpen"
// and "TriClose": a pop in scale with a fade in, and the reverse. Events at the end of each can
// call a method by name on the dialog (the one that hides the dialog once it has closed).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Animator.h"

namespace ui {

struct DialogAnimationOptions {
    float openSeconds = 0.25f;
    float closeSeconds = 0.2f;
    float closedScale = 0.7f;
    std::string openEvent;      // called when the opening starts ("" none)
    std::string closeEvent;     // called when the closing has ended ("" none)
    bool unscaledTime = false;  // dialogs that open while the game is paused
};

std::shared_ptr<engine::AnimatorController> MakeDialogController(const DialogAnimationOptions& options);
// Gives `go` an animator with that controller and the fade it needs.
engine::Animator* AddDialogAnimator(engine::GameObject& go, const DialogAnimationOptions& options = {});

}  // namespace ui
