// What the ink registries read from a font file's bytes. The bytes are untrusted: every parser
// answers none for anything it cannot read, never reading outside the buffer.
#pragma once

#include "core/fonts/font_ink_top.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace vd {

struct GlyphBearing {
    double left = 0;   // xMin / unitsPerEm
    double right = 0;  // (advance - xMax) / unitsPerEm

    bool operator==(const GlyphBearing&) const = default;
};

struct FaceStyle {
    int weight = 400;
    bool italic = false;
};

// Ink tops, side reach and cap height; a font with CFF outlines gives its bounding-box top three
// times and a side reach of 0.25.
std::optional<FontInkTop> parseFontInkTop(std::string_view bytes);
// Side bearings of the covered code points; TrueType outlines only.
std::optional<std::map<std::uint32_t, GlyphBearing>> parseGlyphBearings(std::string_view bytes,
                                                                      std::span<const std::uint32_t> codePoints);
// The weight class and the italic bit of the first OS/2 table.
std::optional<FaceStyle> parseFaceStyle(std::string_view bytes);

}  // namespace vd
