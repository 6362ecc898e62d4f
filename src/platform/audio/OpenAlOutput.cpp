// The sound output on OpenAL Soft: the mixer (OpenAL's loopback renderer) and the SDL output
// that plays it, the pool of voices (AL sources) and the clips uploaded to the mixer (AL
// buffers). Every AL call of the game is in this file.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MixReader.h"
#include "platform/engine/LayerLog.h"

namespace audio {

namespace {

OnceFlag gUploadFailed;

}  // namespace

// What exists only while the mixer is open: OpenAL's loopback renderer, and in device mode the
// SDL output whose thread pulls the mix from it.
struct OpenAlDevice final : AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    SDL_AudioDeviceID output = 0;  // device mode only
    bool sdlAudio = false;         // SDL's audio part was started for the output
    // Set on the main thread under the output's lock, read by the output's thread.
    MixReader* reader = nullptr;

    int createdVoices = 0;
    std::vector<ALuint> idleVoices;

    struct Upload {
        std::weak_ptr<const Clip> clip;  // tells a freed clip from a new one at the same address
        ALuint buffer = 0;
    };
    std::unordered_map<const Clip*, Upload> uploads;

    ~OpenAlDevice() override {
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
        auto* self = static_cast<OpenAlDevice*>(user);
        const int count = bytes / int(sizeof(float));
        self->renderSamples(self->device, stream, count);
        if (self->reader) self->reader->TakeMix(reinterpret_cast<const float*>(stream), count);
    }

    void SetReader(MixReader* r) override {
        if (output) SDL_LockAudioDevice(output);
        reader = r;
        if (output) SDL_UnlockAudioDevice(output);
    }

    // OpenAL has one current context per process; tests run several systems side by side.
    void Bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    int VoicesInUse() const override { return createdVoices - int(idleVoices.size()); }

    unsigned TakeVoice() override {
        Bind();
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

    void GiveBackVoice(unsigned voice) override {
        Bind();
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
        const std::span<const std::int16_t> pcm = clip->pcm();
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size_bytes()), clip->sampleRate());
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

    bool Start(unsigned voice, const std::shared_ptr<const Clip>& clip, float pitch, float volume,
               bool loop) override {
        Bind();
        const ALuint buffer = BufferFor(clip);
        if (!buffer) return false;
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, ALint(buffer));
        Apply(voice, pitch, volume, loop);
        alSourcePlay(voice);
        return true;
    }

    bool IsPlaying(unsigned voice) override {
        Bind();
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void Apply(unsigned voice, float pitch, float volume, bool loop) override {
        Bind();
        alSourcef(voice, AL_PITCH, pitch);
        alSourcef(voice, AL_GAIN, volume);
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    // Only where nothing plays the mix: the tests' loopback.
    bool Render(std::span<float> out) override {
        if (!renderSamples || output) return false;
        Bind();
        renderSamples(device, out.data(), ALCsizei(out.size()));
        if (reader) reader->TakeMix(out.data(), int(out.size()));
        return true;
    }

    void DropFreedUploads() override {
        Bind();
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
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &sampleRate);
        return true;
    }

    bool Unplugged() override { return output && SDL_GetAudioDeviceStatus(output) == SDL_AUDIO_STOPPED; }
};

namespace {

std::string DeviceLabel(const std::string& name) {
    return name.empty() ? std::string("the default sound device") : "the sound device \"" + name + "\"";
}

}  // namespace

std::unique_ptr<AudioSystem::Device> AudioSystem::OpenOutput(const Options& options, std::string& reason) {
    auto out = std::make_unique<OpenAlDevice>();
    out->maxVoices = std::max(1, options.maxVoices);
    std::vector<ALCint> attributes = {
        ALC_MONO_SOURCES, out->maxVoices, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0};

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
        wanted.callback = &OpenAlDevice::Pull;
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
