// A channel's settings and their checks; the playing itself is the system's (AudioSystem.cpp).
#include "platform/audio/Channel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/LayerLog.h"

namespace audio {
namespace {

// Settings are stored in the channel and then pushed to the system, so they survive with no system
// to apply them. Every use of system_ is checked for null first: without one, Play and Stop do
// nothing and IsPlaying is false. Faulty values are logged once through the flags below and leave
// the old setting in force.
OnceFlag gBadPitch;
OnceFlag gBadVolume;

}  // namespace

Channel::Channel(AudioSystem& system) : system_(&system) {
    system.Attach(*this);
}

Channel::~Channel() {
    if (system_) system_->Detach(*this);
}

void Channel::SetClip(std::shared_ptr<const Clip> clip) {
    if (clip == clip_) return;
    // Stops while clip_ still holds the old clip, so the system never sees a playing channel whose
    // clip has changed.
    Stop();
    clip_ = std::move(clip);
}

void Channel::SetPitch(float pitch) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(pitch > 0 && pitch <= kMaxPitch)) {
        if (gBadPitch.First()) {
            LogError("a pitch of %g was asked for; it must lie in (0, %g], so the pitch stays %g", pitch,
                     kMaxPitch, pitch_);
        }
        return;
    }
    pitch_ = pitch;
    if (system_) system_->ApplySettings(*this);
}

void Channel::SetVolume(float volume) {
    // std::clamp would let NaN through; infinities need no check, as they clamp to 0 or 1.
    if (std::isnan(volume)) {
        if (gBadVolume.First()) LogError("a volume that is not a number was asked for; it stays %g", volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (system_) system_->ApplySettings(*this);
}

void Channel::SetLoop(bool loop) {
    loop_ = loop;
    if (system_) system_->ApplySettings(*this);
}

void Channel::Play() {
    if (!system_) return;
    if (!clip_ || clip_->frameCount() == 0) {
        Stop();
        return;
    }
    system_->Play(*this);
}

void Channel::Stop() {
    if (system_) system_->Stop(*this);
}

bool Channel::IsPlaying() const {
    return system_ && system_->IsPlaying(*this);
}

}  // namespace audio
