// The sound output on OpenAL Soft: opening the device (or the loopback renderer), the pool of
// voices (AL sources) and the clips uploaded to the device (AL buffers). Every AL call of the
// game is in this file.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/LayerLog.h"

namespace audio {

namespace {

OnceFlag gUploadFailed;

}  // namespace

// What exists only while a device (or the loopback renderer) is open.
struct OpenAlDevice final : AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
    bool canTellUnplugged = false;

    int createdVoices = 0;
    std::vector<ALuint> idleVoices;

    struct Upload {
        std::weak_ptr<const Clip> clip;  // tells a freed clip from a new one at the same address
        ALuint buffer = 0;
    };
    std::unordered_map<const Clip*, Upload> uploads;

    ~OpenAlDevice() override {
        if (context) {
            Bind();
            for (auto& [clip, upload] : uploads)
                alDeleteBuffers(1, &upload.buffer);
            if (!idleVoices.empty()) alDeleteSources(ALsizei(idleVoices.size()), idleVoices.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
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

    bool Render(std::span<float> out) override {
        if (!renderSamples) return false;
        Bind();
        renderSamples(device, out.data(), ALCsizei(out.size()));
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

    bool Unplugged() override {
        Bind();
        if (!canTellUnplugged) return false;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        return connected == ALC_FALSE;
    }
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

    if (options.mode == AudioSystem::Mode::loopback) {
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
        const int rate = std::clamp(options.loopbackSampleRate, Clip::kMinSampleRate, Clip::kMaxSampleRate);
        if (formatSupported(out->device, rate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
            reason = "the loopback renderer cannot mix mono floats at " + std::to_string(rate) + " Hz";
            return nullptr;
        }
        // Mono floats, straight: no HRTF and no limiter, so a test measures the clip itself.
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE,
                                             ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    } else {
        out->device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
        if (!out->device) {
            reason = "OpenAL could not open " + DeviceLabel(options.deviceName) +
                     "; check that a sound card or sound server is there, or set ALSOFT_DRIVERS=null";
            return nullptr;
        }
        out->canTellUnplugged = alcIsExtensionPresent(out->device, "ALC_EXT_disconnect") == ALC_TRUE;
    }
    attributes.push_back(0);
    if (!out->StartContext(attributes, reason)) return nullptr;
    return out;
}

}  // namespace audio
