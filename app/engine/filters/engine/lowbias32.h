// The 32-bit integer hash behind every seeded filter pattern, so that patterns agree across
// bands, scales and runs.
#pragma once

#include <cstdint>

namespace vd {

// x ^= x >> 16; x *= 0x7FEB352D; x ^= x >> 15; x *= 0x846CA68B; x ^= x >> 16, all modulo 2^32.
constexpr std::uint32_t lowbias32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Several values hashed by chaining: lowbias32(lowbias32(lowbias32(seed) ^ a) ^ b).
constexpr std::uint32_t lowbias32Chain(std::uint32_t seed, std::uint32_t a, std::uint32_t b) {
    return lowbias32(lowbias32(lowbias32(seed) ^ a) ^ b);
}

// A hash as a fraction in [0, 1).
constexpr double hashFraction(std::uint32_t hash) {
    return double(hash) / 4294967296.0;
}

}  // namespace vd
