// A sound channel: one clip at a time with a pitch, a volume and a loop flag, played from the
// start by Play(). The game keeps a list of them for short sounds and takes the first idle one,
// so IsPlaying() must mean the same with and without a sound device: in silent mode a channel
// plays "in its head" for clip length / pitch seconds of the time fed to AudioSystem::Update.
//
// Channels are cheap (a few fields); a device voice is taken from the system's pool only while
// the channel plays. Settings take effect at once, also on a sound that is playing.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/Clip.h"

namespace audio {

class AudioSystem;

class Channel {
public:
    // Highest pitch accepted: three octaves up is already far beyond any sound in the game.
    static constexpr float kMaxPitch = 8;

    // The channel lives on `system`; if the system goes first, the channel turns mute and idle.
    explicit Channel(AudioSystem& system);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // A different clip stops what plays; setting the clip that is already there changes nothing.
    void SetClip(std::shared_ptr<const Clip> clip);
    const std::shared_ptr<const Clip>& clip() const { return clip_; }

    // 0 < pitch <= kMaxPitch; 2 plays an octave up and twice as fast. Anything else is reported
    // and ignored (the pitch stays as it was).
    void SetPitch(float pitch);
    float pitch() const { return pitch_; }

    // 0 (silent, still playing) to 1; values beyond are clamped, a non-number is ignored.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    void SetLoop(bool loop);
    bool loop() const { return loop_; }

    // Plays the clip from its beginning, cutting what played. No clip (or an empty one): nothing.
    void Play();
    void Stop();
    bool IsPlaying() const;

    // nullptr once the system is gone.
    AudioSystem* system() const { return system_; }

private:
    friend class AudioSystem;

    AudioSystem* system_;
    std::shared_ptr<const Clip> clip_;
    float pitch_ = 1;
    float volume_ = 1;
    bool loop_ = false;

    unsigned source_ = 0;     // the device voice while it plays on one
    bool simulated_ = false;  // playing with no device voice (silent mode, or every voice busy)
    double position_ = 0;     // seconds into the clip of a simulated playback
    std::size_t slot_ = 0;    // place in the system's list of channels
};

}  // namespace audio
