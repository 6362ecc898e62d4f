// Writes a clip as a WAV file (16-bit PCM, mono), so a person can listen to a synthesized sound.
#pragma once

#include <string>

#include "platform/audio/Clip.h"

namespace audio {

// True when the whole file was written. On failure, an error line names the file and the reason,
// and no half-written file is left behind.
bool WriteWav(const Clip& clip, const std::string& path);

}  // namespace audio
