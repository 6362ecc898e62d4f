// Clip construction and the checks on what a clip may hold.
#include "platform/audio/Clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/LayerLog.h"

namespace audio {

namespace {
// Clips are made on the loading thread and dropped on the main one.
std::atomic<std::size_t> gBytesAlive{0};

// Both factories call this before touching the samples. Clip::length() divides by the rate, so a
// zero must not reach the constructor.
bool RateAllowed(const std::string& name, int sampleRate) {
    if (sampleRate >= Clip::kMinSampleRate && sampleRate <= Clip::kMaxSampleRate) return true;
    LogError("clip \"%s\" has a sample rate of %d Hz; it must lie in %d..%d Hz, so it is not made",
             name.c_str(), sampleRate, Clip::kMinSampleRate, Clip::kMaxSampleRate);
    return false;
}
}  // namespace

Clip::Clip(std::string name, int sampleRate, std::vector<std::int16_t> pcm)
    : name_(std::move(name)), sampleRate_(sampleRate), pcm_(std::move(pcm)) {
    pcm_.shrink_to_fit();
    // Counts size, not capacity, since shrink_to_fit is only a request. pcm_ does not change
    // afterwards, so the destructor subtracts exactly this amount.
    gBytesAlive += pcm_.size() * sizeof(std::int16_t);
}

Clip::~Clip() {
    gBytesAlive -= pcm_.size() * sizeof(std::int16_t);
}

std::size_t Clip::BytesAlive() {
    return gBytesAlive;
}

// -32768 becomes -1, but 32767 becomes about 0.99997, so a 1.0 given to Create comes back slightly
// lower.
std::vector<float> Clip::samples() const {
    std::vector<float> out(pcm_.size());
    for (std::size_t i = 0; i < pcm_.size(); ++i)
        out[i] = float(pcm_[i]) / 32768.0f;
    return out;
}

std::shared_ptr<const Clip> Clip::Create(std::string name, int sampleRate, std::vector<float> samples) {
    if (!RateAllowed(name, sampleRate)) return nullptr;
    std::size_t replaced = 0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // Tested before the clamp below, which would turn an infinity into a full-scale click and
        // pass NaN on to lround. As examples of the conversion, 1.5 clamps to 1 and gives 32767,
        // while 0.5 gives 16383.5, rounded away from zero to 16384.
        if (!std::isfinite(s)) {
            s = 0;
            ++replaced;
        }
        // Full scale is 32767 both ways, as WAV writers make it.
        pcm[i] = std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
    // One line per clip with the total, however many samples were bad; it must come before name is
    // moved from.
    if (replaced > 0) {
        LogError("clip \"%s\" held %zu samples that are not numbers; they play as silence", name.c_str(),
                 replaced);
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<const Clip>(new Clip(std::move(name), sampleRate, std::move(pcm)));
}

std::shared_ptr<const Clip> Clip::FromPcm16(std::string name, int sampleRate,
                                            std::span<const std::int16_t> pcm) {
    if (!RateAllowed(name, sampleRate)) return nullptr;
    // Copies the span, so the caller may free its samples on return. Any 16-bit value is valid,
    // -32768 included, so nothing is checked or scaled.
    return std::shared_ptr<const Clip>(
        new Clip(std::move(name), sampleRate, std::vector<std::int16_t>(pcm.begin(), pcm.end())));
}

}  // namespace audio
