/*
 * Converts stored indices to blend modes and modes to their names. The name table follows the
 * order of the enumerators, so a mode's value is also its position in the table.
 */
#include "framework/canvas/blend_mode.h"

#include <array>

namespace vd {

namespace {

constexpr std::array<std::string_view, blendModeCount> kNames = {
    "clear",    "src",     "dst",        "srcOver",   "dstOver",    "srcIn",     "dstIn",      "srcOut",
    "dstOut",   "srcATop", "dstATop",    "xor",       "plus",       "modulate",  "screen",     "overlay",
    "darken",   "lighten", "colorDodge", "colorBurn", "hardLight",  "softLight", "difference", "exclusion",
    "multiply", "hue",     "saturation", "color",     "luminosity",
};

}  // namespace

std::optional<BlendMode> blendModeFromIndex(int index) {
    // The range check comes before the cast: 28 gives luminosity, while -1 and 29 give none.
    if (index < 0 || index >= blendModeCount) return std::nullopt;
    return static_cast<BlendMode>(index);
}

std::string_view blendModeName(BlendMode mode) {
    return kNames[static_cast<int>(mode)];
}

}  // namespace vd
