// Small helpers of 8-bit premultiplied arithmetic shared by the kernels.
#pragma once

#include "framework/canvas/tile_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd::kernels {

// x / 255 rounded to nearest, exact for 0 <= x <= 255 * 255.
inline constexpr std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline constexpr std::uint8_t mulDiv255(std::uint32_t a, std::uint32_t b) {
    return std::uint8_t(div255(a * b));
}

// A fraction in 0..1 to a byte, rounded; out-of-range values clamp and NaN gives 0.
inline std::uint8_t toByte(float unit) {
    const float v = unit * 255.0f + 0.5f;
    return v > 0 ? std::uint8_t(std::min(v, 255.0f)) : 0;
}

// ARGB (as stored in values) to premultiplied RGBA bytes.
inline std::uint32_t premultipliedRgba(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t r = mulDiv255((argb >> 16) & 0xFF, a);
    const std::uint32_t g = mulDiv255((argb >> 8) & 0xFF, a);
    const std::uint32_t b = mulDiv255(argb & 0xFF, a);
    return r | (g << 8) | (b << 16) | (a << 24);  // byte order R, G, B, A in memory
}

// floor(v) as an int, for a finite v. Clamped to +-2^30 so that a neighbour (+1) and the tile
// arithmetic stay inside int range; a coordinate that far out is beyond every image anyway.
inline int floorToIndex(float v) {
    constexpr float kLimit = float(1 << 30);
    return int(std::clamp(std::floor(v), -kLimit, kLimit));
}

// Index of the sample for coordinate x of a source of n samples, or -1 where the tile mode
// leaves nothing (decal).
inline int tileIndex(int x, int n, TileMode mode) {
    if (x >= 0 && x < n) return x;
    switch (mode) {
        case TileMode::clamp:
            return std::clamp(x, 0, n - 1);
        case TileMode::repeat: {
            const int m = x % n;
            return m < 0 ? m + n : m;
        }
        case TileMode::mirror: {
            const int period = 2 * n;
            int m = x % period;
            if (m < 0) m += period;
            return m < n ? m : period - 1 - m;
        }
        case TileMode::decal:
            return -1;
    }
    return -1;
}

}  // namespace vd::kernels
