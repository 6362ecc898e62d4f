// The game's sounds, made by the synthesizer at start-up instead of shipped as files: one clip for
// each sound the game names (the clips bound into Modules, and the coin), each built in a few
// milliseconds and the same on every start. The two music loops join end to start seamlessly.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/Clip.h"

namespace audio {

// Every name SynthesizeClip knows, music first.
std::vector<std::string_view> SynthClipNames();

// A new clip named `name`, or nullptr when no sound has that name.
std::shared_ptr<const Clip> SynthesizeClip(std::string_view name);

}  // namespace audio
