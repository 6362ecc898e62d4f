/*
 * Keeps the clip, pitch, volume and loop flag in its own fields and mirrors them into a Channel
 * made at the first Play that finds a sound system. Setters write the field first and then the
 * channel, if there is one, so settings made earlier reach it through EnsureChannel.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"

namespace audio {

// The channel is left out on purpose: the copy makes its own when played.
AudioSource::AudioSource(const AudioSource& other)
    : engine::BehaviourT<AudioSource>(other),
      clip_(other.clip_),
      pitch_(other.pitch_),
      volume_(other.volume_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() = default;

Channel* AudioSource::EnsureChannel() {
    AudioSystem* system = AudioSystem::Current();
    if (!system) {
        channel_.reset();
        channelSystem_ = nullptr;
        return nullptr;
    }
    // A channel belongs to the system it was made on, so a change of current system calls for a
    // new one.
    if (!channel_ || channelSystem_ != system) {
        channel_ = std::make_unique<Channel>(*system);
        channelSystem_ = system;
        channel_->SetClip(clip_);
        channel_->SetPitch(pitch_);
        channel_->SetVolume(volume_);
        channel_->SetLoop(loop_);
    }
    return channel_.get();
}

void AudioSource::SetClip(ClipPtr clip) {
    clip_ = std::move(clip);
    if (channel_) channel_->SetClip(clip_);
}

void AudioSource::SetPitch(float pitch) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(pitch > 0)) return;
    pitch_ = pitch;
    if (channel_) channel_->SetPitch(pitch_);
}

void AudioSource::SetVolume(float volume) {
    if (volume != volume) return;  // NaN
    volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (channel_) channel_->SetVolume(volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (channel_) channel_->SetLoop(loop_);
}

void AudioSource::Play() {
    if (Channel* c = EnsureChannel()) c->Play();
}

void AudioSource::Stop() {
    if (channel_) channel_->Stop();
}

bool AudioSource::isPlaying() const {
    return channel_ && channelSystem_ == AudioSystem::Current() && channel_->IsPlaying();
}

// Sound channels go quiet with their object, as they do in the engines this follows.
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace audio
