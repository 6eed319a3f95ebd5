// StringHash: the stable text hash behind material property ids and animator parameter hashes.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::detail {

// FNV-1a, 32 bits, reinterpreted as a signed int. Stable across runs and machines, so hashes can
// be written into data and compared with constants.
constexpr int StableStringHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace platform::detail
