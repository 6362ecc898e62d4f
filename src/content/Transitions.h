// The screen-transition panel's animation: "TriOpen" fades the black panel away to reveal the
// scene, "TriClose" fades it in to cover the screen.
#pragma once

#include <memory>

#include "platform/engine/Animator.h"

namespace content {

// `startCovered`: the panel starts black (a scene that opens with it) or clear (one that closes).
std::shared_ptr<engine::AnimatorController> TransitionController(float openSeconds, float closeSeconds,
                                                                 bool startCovered);

}  // namespace content
