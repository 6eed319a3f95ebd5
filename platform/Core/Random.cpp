// Random: xoshiro128** with our own range mapping, identical on every platform.
#include "platform/Core/Random.h"

#include <algorithm>
#include <array>

namespace {

struct State {
    std::array<uint32_t, 4> s{};
};

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

State Seeded(uint32_t seed) {
    // splitmix64 is a bijection on its counter, so two consecutive outputs are never both zero
    // and the forbidden all-zero xoshiro state cannot occur.
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    State st;
    st.s = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
            static_cast<uint32_t>(b >> 32)};
    return st;
}

State& Current() {
    static State state = Seeded(Random::kDefaultSeed);
    return state;
}

// A uniform value in [0, span) for span >= 1, by rejecting the top sliver that would bias r % span.
uint32_t Below(uint64_t span) {
    if (span > 0xFFFFFFFFull) return platform::detail::RandomNextU32();  // the full 2^32 range
    const auto n = static_cast<uint32_t>(span);
    const uint32_t threshold = (0u - n) % n;  // 2^32 mod n
    for (;;) {
        const uint32_t r = platform::detail::RandomNextU32();
        if (r >= threshold) return r % n;
    }
}

}  // namespace

namespace platform::detail {

uint32_t RandomNextU32() {
    auto& s = Current().s;
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float UnitFromBits24(uint32_t bits24) {
    // Every integer up to 2^24 is exact in a float, and x / x rounds to exactly 1.
    return static_cast<float>(bits24 & 0xFFFFFFu) / 16777215.0f;
}

float LerpInclusive(float lo, float hi, float u) {
    if (u <= 0.0f) return lo;
    if (u >= 1.0f) return hi;
    // In double so that hi - lo cannot overflow; clamped because rounding may step past an end.
    const double dlo = static_cast<double>(lo);
    const double dhi = static_cast<double>(hi);
    const double v = dlo + (dhi - dlo) * static_cast<double>(u);
    const auto f = static_cast<float>(v);
    return std::clamp(f, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace platform::detail

void Random::InitState(uint32_t seed) {
    Current() = Seeded(seed);
}

void Random::ResetForTests() {
    InitState(kDefaultSeed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    const auto lo = static_cast<int64_t>(minInclusive);
    const auto hi = static_cast<int64_t>(maxExclusive);
    if (lo == hi) return minInclusive;
    if (lo < hi) return static_cast<int>(lo + Below(static_cast<uint64_t>(hi - lo)));
    // Reversed ends: (max, min].
    return static_cast<int>(hi + 1 + Below(static_cast<uint64_t>(lo - hi)));
}

float Random::value() {
    return platform::detail::UnitFromBits24(platform::detail::RandomNextU32() >> 8);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return platform::detail::LerpInclusive(minInclusive, maxInclusive, value());
}
