// How shaders and filters treat coordinates outside their source, and how images are sampled.
#pragma once

#include <cstdint>

namespace vd {

enum class TileMode : std::uint8_t {
    clamp,   // the nearest edge value repeats
    repeat,  // the source repeats
    mirror,  // the source repeats, every other copy mirrored
    decal,   // transparent outside
};

enum class FilterQuality : std::uint8_t {
    none,    // nearest pixel
    low,     // bilinear
    medium,  // bilinear between mipmap levels when shrinking
    high,    // as medium
};

}  // namespace vd
