// The 25 built-in LUT looks shipped as assets/luts/<id>.png, found by the id a develop value
// stores; three older ids are still accepted.
//
// Cube layout of every LUT picture the adjustments program reads: a cube of N levels per channel
// laid out as N tiles of N x N pixels, tiles left to right then top to bottom in rows of
// floor(width / N) tiles; within the tile of blue level b, x is the red level and y the green
// level. The built-in pictures are 512 x 512 (N = 64, 8 x 8 tiles). N is cbrt(width x height)
// rounded; a picture of any other size is read through the same formula with every read clamped
// into the picture, so it grades (oddly) but safely.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace vd {

enum class FilterCategory { basic, film, portrait, food, mood, vintage, artistic, bw };

struct LutFilter {
    std::string_view id;
    std::string_view name;
    FilterCategory category;

    // "assets/luts/<id>.png"
    QString assetPath() const;
};

extern const std::array<LutFilter, 25> kLutFilters;

// The entry of the id, older ids first mapped to their current ones; ids compare exactly.
std::optional<LutFilter> lutFilterById(std::string_view id);

}  // namespace vd
