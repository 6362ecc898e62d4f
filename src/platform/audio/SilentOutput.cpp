// The sound output of a program that has none (the score server's replays): it never opens, so
// the system runs silent and its channels simulate playback as on a machine with no sound card.
#include "platform/audio/AudioOutput.h"

namespace audio {

std::unique_ptr<AudioSystem::Device> AudioSystem::OpenOutput(const Options&, std::string& reason) {
    reason = "this program has no sound output";
    return nullptr;
}

}  // namespace audio
