// A sound clip: mono samples at a sample rate, with a name. Clips are immutable and shared
// (std::shared_ptr<const Clip>); the sound system uploads one to the sound device the first time
// a channel plays it, so a clip made in silent mode costs nothing but its samples. The samples are
// kept as 16-bit PCM, what the device is given and what a WAV file holds: half the memory of
// floats, and far finer than anything the game's sounds need.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

class Clip {
public:
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 192000;

    // Samples are floats in [-1, 1] (beyond, they are clipped). A sample rate outside
    // [kMinSampleRate, kMaxSampleRate] gives nullptr and an error line; samples that are not
    // finite numbers are replaced by silence (and reported), so a bad generator cannot put noise
    // bursts or NaNs into the mix.
    static std::shared_ptr<const Clip> Create(std::string name, int sampleRate, std::vector<float> samples);
    // 16-bit PCM, as read from a WAV file.
    static std::shared_ptr<const Clip> FromPcm16(std::string name, int sampleRate,
                                                 std::span<const std::int16_t> pcm);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::span<const std::int16_t> pcm() const { return pcm_; }
    // The samples as floats (PCM / 32768), made when asked: for measuring a clip, not for playing.
    std::vector<float> samples() const;
    std::size_t frameCount() const { return pcm_.size(); }
    // Seconds at pitch 1.
    double length() const { return double(pcm_.size()) / sampleRate_; }
    // The bytes of every clip alive (for the memory figures of the benchmarks).
    static std::size_t BytesAlive();

    ~Clip();

private:
    Clip(std::string name, int sampleRate, std::vector<std::int16_t> pcm);

    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace audio
