// The canvas blend modes, in the order of their stored indices (0 "clear" to 28 "luminosity").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vd {

enum class BlendMode : std::uint8_t {
    clear,
    src,
    dst,
    srcOver,
    dstOver,
    srcIn,
    dstIn,
    srcOut,
    dstOut,
    srcATop,
    dstATop,
    xorMode,  // "xor" is a reserved word in C++
    plus,
    modulate,
    screen,
    overlay,
    darken,
    lighten,
    colorDodge,
    colorBurn,
    hardLight,
    softLight,
    difference,
    exclusion,
    multiply,
    hue,
    saturation,
    color,
    luminosity,
};

inline constexpr int blendModeCount = 29;

// The mode stored under index, or none outside 0..28.
std::optional<BlendMode> blendModeFromIndex(int index);

// The mode's name as the layer format spells it ("srcOver", "xor", ...).
std::string_view blendModeName(BlendMode mode);

}  // namespace vd
