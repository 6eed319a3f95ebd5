// Random: the game's one seedable random state; the same seed gives the same sequence everywhere.
#pragma once

#include <cstdint>

// A xoshiro128** generator seeded through splitmix64, mapped to ranges with our own integer
// arithmetic (no standard distributions) so that every platform draws the same numbers.
// Single state for the whole application; not thread-safe (game code runs on one thread).
struct Random {
    // The seed used at start-up and after ResetForTests, unless the front end seeds it.
    static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

    static void InitState(uint32_t seed);
    // An integer in [minInclusive, maxExclusive). min == max returns min. When max < min the
    // result lies in (max, min], as the engine convention has it. Uniform, without modulo bias.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], both ends reachable. Swapped ends work too.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included (24 random bits / (2^24 - 1)).
    static float value();
    // Back to kDefaultSeed.
    static void ResetForTests();
};

namespace platform::detail {
// The next raw 32-bit output of the shared state (exposed for tests and hashing).
uint32_t RandomNextU32();
// Maps 24 random bits (0 .. 2^24 - 1) onto [0, 1]: 0 gives exactly 0, 2^24 - 1 exactly 1.
float UnitFromBits24(uint32_t bits24);
// Maps u in [0, 1] onto [lo, hi]; u == 0 gives lo and u == 1 gives hi exactly.
float LerpInclusive(float lo, float hi, float u);
}  // namespace platform::detail
