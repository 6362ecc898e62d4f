// The sound system over OpenAL Soft (a program with no sound output, such as the score server's
// replays, links the silent output in its place and always runs silent). OpenAL Soft mixes into memory (its
// loopback renderer) and SDL's audio output plays that mix on the default sound device, pulling each block as
// the device needs it; a mix reader (the screen recorder) gets the same blocks. When there is no device (no
// sound card, a CI machine) or when asked for silence (headless runs), the game runs silent, says
// so once on standard error, and channels simulate playback so the game behaves the same.
// A loopback mode renders the mix into memory on demand, with no device at all: the tests hear
// exactly what a player would, sample by sample, with no timing involved.
//
// One thread: the game's main thread makes every call, channels included.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

class Channel;
class MixReader;

class AudioSystem {
public:
    enum class Mode {
        device,    // the system's sound output, mixed in real time
        silent,    // no output; channels simulate playback on the time fed to Update
        loopback,  // the mix is rendered into memory by Render()
    };

    struct Options {
        Mode mode = Mode::device;
        std::string deviceName;  // SDL's name of the output; empty: the default device
        int loopbackSampleRate = 44100;
        int maxVoices = 64;  // sounds the device mixes at once; further ones play silently
    };

    AudioSystem();
    explicit AudioSystem(const Options& options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently made system that still exists, or nullptr.
    static AudioSystem* Current();

    // What the system really runs as: a device that could not be opened, or one that was
    // unplugged later, reads as silent.
    Mode mode() const { return mode_; }
    bool silent() const { return mode_ == Mode::silent; }
    // The output's sample rate; 0 when silent.
    int sampleRate() const;

    // Once a frame, with the frame's unscaled time: advances simulated playback, hands the
    // voices of finished sounds back to the pool, and notices an unplugged device.
    void Update(double unscaledSeconds);

    // Loopback only: mixes the next out.size() mono samples. The mixer's voices advance only as
    // samples are rendered, so a test decides exactly how much time passes. Other modes write
    // silence.
    void Render(std::span<float> out);

    // Hands every block of the mix to `reader` from now on (nullptr: to nobody). Once this
    // returns, the reader set before is no longer called. In silent mode the reader is told the
    // rate is 0 and gets nothing.
    void SetMixReader(MixReader* reader);

    // Device voices that are held by playing channels (a figure for tests and the debug display).
    int voicesInUse() const;

    // The output under the system (AudioOutput.h, private to src/platform/audio).
    struct Device;

private:
    friend class Channel;

    void Attach(Channel& channel);
    void Detach(Channel& channel);
    void Play(Channel& channel);
    void Stop(Channel& channel);
    bool IsPlaying(const Channel& channel) const;
    void ApplySettings(const Channel& channel);

    static std::unique_ptr<Device> OpenOutput(const Options& options, std::string& reason);
    void GoSilent(const char* reason);

    Mode mode_ = Mode::silent;
    std::unique_ptr<Device> device_;  // null when silent
    std::vector<Channel*> channels_;
    MixReader* reader_ = nullptr;
};

}  // namespace audio
