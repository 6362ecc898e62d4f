/*
 * Produces repeatable pseudo-random numbers: the same seed and the same order of calls give the
 * same results. InitState spreads the seed over four state words, and both Range overloads and
 * Value draw through NextU32, so adding or removing a draw shifts the later ones in that stream.
 */
#include "platform/engine/Random.h"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    game_.InitState(seed);
    // The altered seed gives the second stream its own sequence, and its draws don't advance the
    // first.
    cosmetic_.InitState(seed ^ 0xC05E71C5EEDull);
}

void RandomStream::InitState(std::uint64_t seed) {
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = std::uint32_t(a);
    s_[1] = std::uint32_t(a >> 32);
    s_[2] = std::uint32_t(b);
    s_[3] = std::uint32_t(b >> 32);
    // The step can't leave an all-zero state and would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomStream::NextU32() {
    // xoshiro128**
    std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range draws nothing, so the stream doesn't advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the difference may not fit an int. For Range(0, 10) a draw of 2^31
    // gives 5.
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    // Multiply-shift keeps it unbiased enough for game spans (at most 2^32).
    std::uint64_t r = (std::uint64_t(NextU32()) * span) >> 32;
    return int(std::int64_t(minInclusive) + std::int64_t(r));
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return float(NextU32() >> 8) / float((1u << 24) - 1);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Guard against rounding past the upper end.
    if (minInclusive <= maxInclusive) {
        if (v > maxInclusive) v = maxInclusive;
        if (v < minInclusive) v = minInclusive;
    }
    return v;
}

std::uint64_t RandomStream::StateHash() const {
    return (std::uint64_t(s_[0]) << 32 | s_[1]) ^
           (std::uint64_t(s_[2]) << 32 | s_[3]) * 0x9E3779B97F4A7C15ull;
}

}  // namespace engine
