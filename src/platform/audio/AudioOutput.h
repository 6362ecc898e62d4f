// The output under the sound system: a device (or the loopback renderer) and its voices, each
// call making its own context current. Private to src/platform/audio. OpenAlOutput.cpp is the
// real one; a program with no sound output links SilentOutput.cpp, which never opens one.
#pragma once

#include <memory>
#include <span>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Clip.h"

namespace audio {

struct AudioSystem::Device {
    virtual ~Device() = default;

    int sampleRate = 0;
    int maxVoices = 0;

    virtual int VoicesInUse() const = 0;
    // True once the device is gone (unplugged, or its sound server stopped).
    virtual bool Unplugged() = 0;
    // A free voice; 0 when every voice is busy.
    virtual unsigned TakeVoice() = 0;
    virtual void GiveBackVoice(unsigned voice) = 0;
    // Plays `clip` from its start on `voice` with these settings; false when the device refused
    // the clip.
    virtual bool Start(unsigned voice, const std::shared_ptr<const Clip>& clip, float pitch, float volume,
                       bool loop) = 0;
    virtual bool IsPlaying(unsigned voice) = 0;
    virtual void Apply(unsigned voice, float pitch, float volume, bool loop) = 0;
    // Lets go of what the device holds for clips that no longer exist.
    virtual void DropFreedUploads() = 0;
    // The loopback renderer's next samples; false for any other output.
    virtual bool Render(std::span<float> out) = 0;
    // Hands every block of the mix to `reader` (nullptr: to nobody); once this returns, the one
    // before is no longer called.
    virtual void SetReader(MixReader* reader) = 0;
};

}  // namespace audio
