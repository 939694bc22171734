// How far the ink of a font family reaches, in em (fractions of the font size), measured up from
// the baseline and sideways beyond the advance box.
#pragma once

#include <cstddef>
#include <string>

namespace vd {

struct FontInkTop {
    double basicTop = 0;     // printable ASCII
    double accentedTop = 0;  // accented Latin and combining marks
    double otherTop = 0;     // the font's bounding-box top, for every other script
    bool fullAccents = false;  // every Vietnamese letter has a glyph
    double side = 0;           // largest sideways overhang of ink, never below 0
    double capHeight = 0;      // 0 when the font gives none

    // The larger of each measure; full accents only when both have them.
    FontInkTop maxWith(const FontInkTop& other) const;

    bool operator==(const FontInkTop&) const = default;
    std::size_t hash() const;
    // "FontInkTop(0.944, 1.059, 1.073, fullAccents: true, side: 0.192, capHeight: 0.72)".
    std::string toString() const;
};

}  // namespace vd
