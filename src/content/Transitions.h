// The screen-transition panel's animation: "TriOpen" fades the black panel away to reveal the
// scene, "TriClose" fades it in to cover the screen.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Animator.h"

namespace content {

// `startCovered`: the panel starts black (a scene that opens with it) or clear (one that closes).
std::shared_ptr<engine::AnimatorController> TransitionController(float openSeconds, float closeSeconds,
                                                                 bool startCovered);

// Makes `panel` leave the screen (deactivate itself) at the end of its animator's state
// `closeState`: a full-screen panel that only faded out would still count as shown.
void DeactivateAtEndOf(engine::GameObject* panel, std::string_view closeState);

}  // namespace content
