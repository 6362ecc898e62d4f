// The sound system: the channels on the output's voices, and the simulated playback of silent
// channels. The output itself (OpenAL's device, the loopback renderer) is in OpenAlOutput.cpp.
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Clip.h"
#include "platform/audio/MixReader.h"
#include "platform/engine/LayerLog.h"

namespace audio {
namespace {

// Live systems in the order they were made; the last is the current one.
std::vector<AudioSystem*>& LiveSystems() {
    // Built at the first call, so the list exists however early a system is made.
    static std::vector<AudioSystem*> systems;
    return systems;
}

// The "runs silent" notice is for the player, not a fault log: once per process is enough.
OnceFlag gSilentNotice;
OnceFlag gUnpluggedNotice;
OnceFlag gVoicesBusy;
OnceFlag gBadUpdate;

}  // namespace

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

// The system joins the list before its output is opened, so it becomes the current one even when
// it ends up silent.
AudioSystem::AudioSystem(const Options& options) {
    LiveSystems().push_back(this);
    if (options.mode == Mode::silent) {
        GoSilent("silent mode was asked for");
        return;
    }
    std::string reason;
    device_ = OpenOutput(options, reason);
    if (!device_) {
        GoSilent(reason.c_str());
        return;
    }
    mode_ = options.mode;
}

// Channels may outlive the system, so each is stopped while the device can still take its voice
// back, and then loses its pointer here. The reader is withdrawn before the device goes. Systems
// may end in any order: with A and then B alive, ending B makes A current again.
AudioSystem::~AudioSystem() {
    for (Channel* channel : channels_) {
        Stop(*channel);
        channel->system_ = nullptr;
    }
    SetMixReader(nullptr);
    device_.reset();
    auto& live = LiveSystems();
    live.erase(std::find(live.begin(), live.end(), this));
}

AudioSystem* AudioSystem::Current() {
    return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

int AudioSystem::sampleRate() const {
    return device_ ? device_->sampleRate : 0;
}

int AudioSystem::voicesInUse() const {
    return device_ ? device_->VoicesInUse() : 0;
}

void AudioSystem::GoSilent(const char* reason) {
    if (gSilentNotice.First()) LogError("no sound device (%s); the game runs silent", reason);
    mode_ = Mode::silent;
}

void AudioSystem::Update(double unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) {
        if (gBadUpdate.First()) {
            LogError("a frame time of %g s was passed to the sound update; it is ignored", unscaledSeconds);
        }
        // Going on with zero rather than returning keeps the voice clean-up and the unplugged test
        // running on a bad frame time.
        unscaledSeconds = 0;
    }
    if (device_) {
        if (device_->Unplugged()) {
            // The voices stopped with the device. Channels that were playing simply end; what is
            // played from now on is simulated like any silent playback.
            for (Channel* channel : channels_)
                Stop(*channel);
            // Must follow the stops above, which hand voices back through the device.
            device_.reset();
            // A rate of 0 tells the reader that there is no output, the same value SetMixReader
            // passes when there is no device.
            if (reader_) reader_->MixFormat(0);
            if (gUnpluggedNotice.First()) {
                LogError("no sound device (it was unplugged or stopped); the game runs silent");
            }
            mode_ = Mode::silent;
        } else {
            for (Channel* channel : channels_) {
                // A sound that ends by itself keeps its voice until this pass, so without regular
                // updates finished sounds would use up the voices.
                if (channel->source_ != 0 && !IsPlaying(*channel)) {
                    device_->GiveBackVoice(channel->source_);
                    channel->source_ = 0;
                }
            }
            device_->DropFreedUploads();
        }
    }
    for (Channel* channel : channels_) {
        if (!channel->simulated_) continue;
        const double length = channel->clip_->length();
        // Pitch scales the speed of playback: half a second at pitch 2 moves the position on by
        // one second.
        channel->position_ += unscaledSeconds * channel->pitch_;
        if (channel->position_ < length) continue;
        if (channel->loop_) {
            // The remainder covers a frame longer than the clip: position 5.5 in a clip of 2
            // seconds becomes 1.5.
            channel->position_ = std::fmod(channel->position_, length);
        } else {
            channel->simulated_ = false;
            channel->position_ = 0;
        }
    }
}

void AudioSystem::Render(std::span<float> out) {
    // The buffer is filled with silence whenever the output renders nothing, so the caller never
    // reads stale samples.
    if (!device_ || !device_->Render(out)) std::fill(out.begin(), out.end(), 0.0f);
}

void AudioSystem::SetMixReader(MixReader* reader) {
    if (device_) device_->SetReader(reader);
    reader_ = reader;
    if (reader) reader->MixFormat(sampleRate());
}

// The slot is the channel's index in the list, which lets Detach find it without a search.
void AudioSystem::Attach(Channel& channel) {
    channel.slot_ = channels_.size();
    channels_.push_back(&channel);
}

// Moves the last channel into the freed slot, so the order of the list is not kept: detaching A
// from A, B, C leaves C, B. The channel must be attached, and no loop over the list may be
// running.
void AudioSystem::Detach(Channel& channel) {
    Stop(channel);
    Channel* last = channels_.back();
    channels_[channel.slot_] = last;
    last->slot_ = channel.slot_;
    channels_.pop_back();
}

// Restarts the clip from its beginning, reusing the voice the channel already holds. Without a
// device, a free voice or an accepted clip, playback is simulated instead and stays so until the
// next Play. The channel needs a clip, whose length Update reads while simulating.
void AudioSystem::Play(Channel& channel) {
    channel.simulated_ = false;
    channel.position_ = 0;
    if (device_) {
        if (channel.source_ == 0) channel.source_ = device_->TakeVoice();
        if (channel.source_ != 0) {
            if (device_->Start(channel.source_, channel.clip_, channel.pitch_, channel.volume_,
                               channel.loop_))
                return;
            device_->GiveBackVoice(channel.source_);
            channel.source_ = 0;
        } else if (gVoicesBusy.First()) {
            LogError("more than %d sounds play at once; the extra ones are silent", device_->maxVoices);
        }
    }
    channel.simulated_ = true;
}

// Clearing the source means a repeated stop does not give the same voice back twice, when it may
// already serve another channel.
void AudioSystem::Stop(Channel& channel) {
    channel.simulated_ = false;
    channel.position_ = 0;
    if (channel.source_ != 0 && device_) device_->GiveBackVoice(channel.source_);
    channel.source_ = 0;
}

bool AudioSystem::IsPlaying(const Channel& channel) const {
    if (channel.source_ == 0 || !device_) return channel.simulated_;
    return device_->IsPlaying(channel.source_);
}

// A simulated channel needs no call here, since Update reads its pitch and loop flag afresh each
// time.
void AudioSystem::ApplySettings(const Channel& channel) {
    if (channel.source_ == 0 || !device_) return;
    device_->Apply(channel.source_, channel.pitch_, channel.volume_, channel.loop_);
}

}  // namespace audio
