// The score page after a new best score: the page root `containHighScore` (a canvas), with its
// camera child "MainCamera" carrying PageHighScore, the labels and a tap control over the whole
// page. The character runs in from the distance towards the camera and stays, running on the
// spot, below the title.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

// Built hidden: the end of a run shows it.
engine::GameObject* BuildScorePage();

}  // namespace content
