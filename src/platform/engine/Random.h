// The engine's random source. Seedable, and the same seed gives the same numbers on every
// machine (no standard-library distributions, whose results differ between implementations).
//   Range(int a, int b):     a <= r < b; equal or reversed bounds give a.
//   Range(float a, float b): a <= r <= b; either end may come out.
// `Random` is the game's one stream: every draw that decides what a run simulates comes from it.
// `Random::Cosmetic()` is a second stream, seeded with it, for what only changes the picture
// (the wandering bend of the world, the traffic lights), so that a frame rate, an effects
// setting or a screen that is shown or not can never shift the run's own numbers.
#pragma once

#include <cstdint>

namespace engine {

class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(std::uint64_t seed) { InitState(seed); }
    void InitState(std::uint64_t seed);
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();
    std::uint32_t NextU32();
    std::uint64_t StateHash() const;

private:
    std::uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};
};

class Random {
public:
    // Seeds the game's stream and, from the same seed, the cosmetic one.
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive) { return game_.Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) {
        return game_.Range(minInclusive, maxInclusive);
    }
    static float Value() { return game_.Value(); }
    static std::uint32_t NextU32() { return game_.NextU32(); }
    // The state, for replays and determinism checks.
    static std::uint64_t StateHash() { return game_.StateHash(); }
    // The stream of draws that only change the picture.
    static RandomStream& Cosmetic() { return cosmetic_; }

private:
    static inline RandomStream game_;
    static inline RandomStream cosmetic_{0xC05E71Cull};
};

}  // namespace engine
