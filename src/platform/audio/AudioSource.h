// A sound channel on a scene object, as the game's behaviours use them: a clip, pitch, volume
// and loop flag, play and stop, and whether it is still playing. It plays through the current
// sound system (silent, simulated, when there is no device); without any sound system it stays
// quiet and reports nothing playing. A copy made from a template gets a channel of its own with
// the same settings.
#pragma once

#include <memory>

#include "platform/audio/Channel.h"
#include "platform/engine/Behaviour.h"

namespace audio {

using ClipPtr = std::shared_ptr<const Clip>;

class AudioSource : public engine::BehaviourT<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const ClipPtr& clip() const { return clip_; }
    void SetClip(ClipPtr clip);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    void Play();
    void Stop();
    bool isPlaying() const;

    void OnDisable() override;

private:
    Channel* EnsureChannel();
    ClipPtr clip_;
    float pitch_ = 1;
    float volume_ = 1;
    bool loop_ = false;
    std::unique_ptr<Channel> channel_;
    const AudioSystem* channelSystem_ = nullptr;
};

}  // namespace audio
