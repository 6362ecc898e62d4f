// The accessibility page that the settings dialog opens (less motion, the sound cues, the keys)
// and the run's sound-cue panels.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

// The page under `canvas`, hidden (MessageControls).
engine::GameObject* BuildControlsDialog(engine::GameObject* canvas);
// The four cue panels under `canvas`, shown by SoundCueDisplay while a run is played.
engine::GameObject* BuildSoundCueDisplay(engine::GameObject* canvas);

}  // namespace content
