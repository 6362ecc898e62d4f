// Clip construction and the checks on what a clip may hold.
#include "platform/audio/Clip.h"

#include <cmath>

#include "platform/engine/LayerLog.h"

namespace audio {

Clip::Clip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<const Clip> Clip::Create(std::string name, int sampleRate, std::vector<float> samples) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        LogError("clip \"%s\" has a sample rate of %d Hz; it must lie in %d..%d Hz, so it is not made",
                 name.c_str(), sampleRate, kMinSampleRate, kMaxSampleRate);
        return nullptr;
    }
    std::size_t replaced = 0;
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            s = 0;
            ++replaced;
        }
    }
    if (replaced > 0) {
        LogError("clip \"%s\" held %zu samples that are not numbers; they play as silence", name.c_str(),
                 replaced);
    }
    return std::shared_ptr<const Clip>(new Clip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const Clip> Clip::FromPcm16(std::string name, int sampleRate,
                                            std::span<const std::int16_t> pcm) {
    std::vector<float> samples(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        samples[i] = float(pcm[i]) / 32768.0f;
    return Create(std::move(name), sampleRate, std::move(samples));
}

}  // namespace audio
