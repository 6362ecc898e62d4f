// The sound system on OpenAL Soft: the mixer (OpenAL's loopback renderer) and the SDL output
// that plays it, the pool of voices (AL sources), the clips uploaded to the mixer (AL buffers),
// and the simulated playback of silent channels. Every AL call of the game is in this file.
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/audio/Channel.h"
#include "platform/audio/Clip.h"
#include "platform/audio/MixReader.h"
#include "platform/engine/LayerLog.h"

namespace audio {
namespace {

// Live systems in the order they were made; the last is the current one.
std::vector<AudioSystem*>& LiveSystems() {
    static std::vector<AudioSystem*> systems;
    return systems;
}

// The "runs silent" notice is for the player, not a fault log: once per process is enough.
OnceFlag gSilentNotice;
OnceFlag gUnpluggedNotice;
OnceFlag gVoicesBusy;
OnceFlag gUploadFailed;
OnceFlag gBadUpdate;

}  // namespace

// What exists only while the mixer is open: OpenAL's loopback renderer, and in device mode the
// SDL output whose thread pulls the mix from it.
struct AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    SDL_AudioDeviceID output = 0;  // device mode only
    bool sdlAudio = false;         // SDL's audio part was started for the output
    bool floatBuffers = false;
    int sampleRate = 0;
    // Set on the main thread under the output's lock, read by the output's thread.
    MixReader* reader = nullptr;

    int maxVoices = 0;
    int createdVoices = 0;
    std::vector<ALuint> idleVoices;

    struct Upload {
        std::weak_ptr<const Clip> clip;  // tells a freed clip from a new one at the same address
        ALuint buffer = 0;
    };
    std::unordered_map<const Clip*, Upload> uploads;

    ~Device() {
        // The output's thread renders from the mixer: it stops first.
        if (output) SDL_CloseAudioDevice(output);
        if (context) {
            Bind();
            for (auto& [clip, upload] : uploads)
                alDeleteBuffers(1, &upload.buffer);
            if (!idleVoices.empty()) alDeleteSources(ALsizei(idleVoices.size()), idleVoices.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
        if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // On the output's thread: the next block the device plays, straight from the mixer.
    static void Pull(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Device*>(user);
        const int count = bytes / int(sizeof(float));
        self->renderSamples(self->device, stream, count);
        if (self->reader) self->reader->TakeMix(reinterpret_cast<const float*>(stream), count);
    }

    void SetReader(MixReader* r) {
        if (output) SDL_LockAudioDevice(output);
        reader = r;
        if (output) SDL_UnlockAudioDevice(output);
    }

    // OpenAL has one current context per process; tests run several systems side by side.
    void Bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint TakeVoice() {
        if (!idleVoices.empty()) {
            ALuint voice = idleVoices.back();
            idleVoices.pop_back();
            return voice;
        }
        if (createdVoices >= maxVoices) return 0;
        alGetError();
        ALuint voice = 0;
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR) {
            maxVoices = createdVoices;  // the device has fewer than we asked for; stop trying
            return 0;
        }
        ++createdVoices;
        // No 3D placement in this game: every voice sits on the listener, unattenuated.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0, 0, 0);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 0);
        return voice;
    }

    void GiveBackVoice(ALuint voice) {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);  // lets the clip's buffer go when the clip goes
        idleVoices.push_back(voice);
    }

    ALuint BufferFor(const std::shared_ptr<const Clip>& clip) {
        auto it = uploads.find(clip.get());
        if (it != uploads.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);
            uploads.erase(it);
        }
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const std::vector<float>& samples = clip->samples();
        if (floatBuffers) {
            alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(),
                         ALsizei(samples.size() * sizeof(float)), clip->sampleRate());
        } else {
            std::vector<ALshort> pcm(samples.size());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                pcm[i] = ALshort(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
            }
            alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(ALshort)),
                         clip->sampleRate());
        }
        if (ALenum error = alGetError(); error != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            if (gUploadFailed.First()) {
                LogError(
                    "the sound device refused clip \"%s\" (OpenAL error 0x%x, out of memory?); "
                    "it plays silently",
                    clip->name().c_str(), unsigned(error));
            }
            return 0;
        }
        uploads[clip.get()] = Upload{clip, buffer};
        return buffer;
    }

    void DropFreedUploads() {
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A context with our voice limit and no 3D distance model, made current.
    bool StartContext(const std::vector<ALCint>& attributes, std::string& reason) {
        context = alcCreateContext(device, attributes.data());
        if (!context) {
            char text[128];
            std::snprintf(text, sizeof text, "the device refused a mixing context, ALC error 0x%x",
                          unsigned(alcGetError(device)));
            reason = text;
            return false;
        }
        if (!alcMakeContextCurrent(context)) {
            reason = "the device's mixing context could not be made current";
            return false;
        }
        alDistanceModel(AL_NONE);
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &sampleRate);
        return true;
    }

    bool Unplugged() const { return output && SDL_GetAudioDeviceStatus(output) == SDL_AUDIO_STOPPED; }
};

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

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
    return device_ ? device_->createdVoices - int(device_->idleVoices.size()) : 0;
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
        unscaledSeconds = 0;
    }
    if (device_) {
        device_->Bind();
        if (device_->Unplugged()) {
            // The voices stopped with the device. Channels that were playing simply end; what is
            // played from now on is simulated like any silent playback.
            for (Channel* channel : channels_)
                Stop(*channel);
            device_.reset();
            if (reader_) reader_->MixFormat(0);
            if (gUnpluggedNotice.First()) {
                LogError("no sound device (it was unplugged or stopped); the game runs silent");
            }
            mode_ = Mode::silent;
        } else {
            for (Channel* channel : channels_) {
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
        channel->position_ += unscaledSeconds * channel->pitch_;
        if (channel->position_ < length) continue;
        if (channel->loop_) {
            channel->position_ = std::fmod(channel->position_, length);
        } else {
            channel->simulated_ = false;
            channel->position_ = 0;
        }
    }
}

void AudioSystem::Render(std::span<float> out) {
    if (!device_ || device_->output) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    device_->Bind();
    device_->renderSamples(device_->device, out.data(), ALCsizei(out.size()));
    if (device_->reader) device_->reader->TakeMix(out.data(), int(out.size()));
}

void AudioSystem::SetMixReader(MixReader* reader) {
    if (device_) device_->SetReader(reader);
    reader_ = reader;
    if (reader) reader->MixFormat(sampleRate());
}

void AudioSystem::Attach(Channel& channel) {
    channel.slot_ = channels_.size();
    channels_.push_back(&channel);
}

void AudioSystem::Detach(Channel& channel) {
    Stop(channel);
    Channel* last = channels_.back();
    channels_[channel.slot_] = last;
    last->slot_ = channel.slot_;
    channels_.pop_back();
}

void AudioSystem::Play(Channel& channel) {
    channel.simulated_ = false;
    channel.position_ = 0;
    if (device_) {
        device_->Bind();
        if (channel.source_ == 0) channel.source_ = device_->TakeVoice();
        if (channel.source_ != 0) {
            if (ALuint buffer = device_->BufferFor(channel.clip_)) {
                alSourceStop(channel.source_);
                alSourcei(channel.source_, AL_BUFFER, ALint(buffer));
                ApplySettings(channel);
                alSourcePlay(channel.source_);
                return;
            }
            device_->GiveBackVoice(channel.source_);
            channel.source_ = 0;
        } else if (gVoicesBusy.First()) {
            LogError("more than %d sounds play at once; the extra ones are silent", device_->maxVoices);
        }
    }
    channel.simulated_ = true;
}

void AudioSystem::Stop(Channel& channel) {
    channel.simulated_ = false;
    channel.position_ = 0;
    if (channel.source_ != 0 && device_) {
        device_->Bind();
        device_->GiveBackVoice(channel.source_);
    }
    channel.source_ = 0;
}

bool AudioSystem::IsPlaying(const Channel& channel) const {
    if (channel.source_ == 0 || !device_) return channel.simulated_;
    device_->Bind();
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioSystem::ApplySettings(const Channel& channel) {
    if (channel.source_ == 0 || !device_) return;
    device_->Bind();
    alSourcef(channel.source_, AL_PITCH, channel.pitch_);
    alSourcef(channel.source_, AL_GAIN, channel.volume_);
    alSourcei(channel.source_, AL_LOOPING, channel.loop_ ? AL_TRUE : AL_FALSE);
}

namespace {

std::string DeviceLabel(const std::string& name) {
    return name.empty() ? std::string("the default sound device") : "the sound device \"" + name + "\"";
}

}  // namespace

std::unique_ptr<AudioSystem::Device> AudioSystem::OpenOutput(const Options& options, std::string& reason) {
    auto out = std::make_unique<AudioSystem::Device>();
    out->maxVoices = std::max(1, options.maxVoices);
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, out->maxVoices, ALC_STEREO_SOURCES, 0};
    const bool toDevice = options.mode == AudioSystem::Mode::device;

    int rate = std::clamp(options.loopbackSampleRate, Clip::kMinSampleRate, Clip::kMaxSampleRate);
    SDL_AudioSpec played{};
    if (toDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = std::string("SDL's audio could not start: ") + SDL_GetError();
            return nullptr;
        }
        out->sdlAudio = true;
        // Mono floats at the device's own rate; SDL converts to what the card takes. A block of
        // 1024 samples is about 23 ms at 44.1 kHz: short enough for a jump's sound, long enough
        // not to run dry on a busy machine.
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        wanted.callback = &Device::Pull;
        wanted.userdata = out.get();
        out->output = SDL_OpenAudioDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str(),
                                          0, &wanted, &played, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!out->output) {
            reason = "SDL could not open " + DeviceLabel(options.deviceName) + " (" + SDL_GetError() +
                     "); check that a sound card or sound server is there, or set SDL_AUDIODRIVER=dummy";
            return nullptr;
        }
        rate = played.freq;
    }

    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        reason = "this OpenAL has no loopback rendering (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    out->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !formatSupported || !out->renderSamples) {
        reason = "this OpenAL lacks the loopback functions";
        return nullptr;
    }
    out->device = openLoopback(nullptr);
    if (!out->device) {
        reason = "the loopback renderer could not be opened";
        return nullptr;
    }
    if (formatSupported(out->device, rate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        reason = "the loopback renderer cannot mix mono floats at " + std::to_string(rate) + " Hz";
        return nullptr;
    }
    // Mono floats, no HRTF. The player's mix keeps OpenAL's limiter against clipping; the tests'
    // loopback goes without, so a test measures the clip itself.
    attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE,
                                         ALC_OUTPUT_LIMITER_SOFT, toDevice ? ALC_TRUE : ALC_FALSE});
    attributes.push_back(0);
    if (!out->StartContext(attributes, reason)) return nullptr;
    if (out->output) SDL_PauseAudioDevice(out->output, 0);
    return out;
}

}  // namespace audio
