// The engine's one random source. Seedable, and the same seed gives the same numbers on every
// machine (no standard-library distributions, whose results differ between implementations).
//   Range(int a, int b):     a <= r < b; equal or reversed bounds give a.
//   Range(float a, float b): a <= r <= b; either end may come out.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    static std::uint32_t NextU32();
    // The state, for replays and determinism checks.
    static std::uint64_t StateHash();

private:
    static inline std::uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};
};

}  // namespace engine
