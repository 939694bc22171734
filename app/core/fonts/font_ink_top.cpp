/*
 * Combines, hashes and prints the ink measures of a font family, field by field.
 */
#include "core/fonts/font_ink_top.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace vd {
namespace {

// Shortest exact decimal, ".0" on whole numbers.
std::string number(double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 1 becomes "1.0", while "1e+05", "inf" and "nan" stay as they are.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

FontInkTop FontInkTop::maxWith(const FontInkTop& o) const {
    return FontInkTop{std::max(basicTop, o.basicTop),   std::max(accentedTop, o.accentedTop),
                      std::max(otherTop, o.otherTop),   fullAccents && o.fullAccents,
                      std::max(side, o.side),           std::max(capHeight, o.capHeight)};
}

std::size_t FontInkTop::hash() const {
    std::size_t h = 0;
    // Covers the same six fields as operator==. Each step multiplies before the XOR, so equal
    // values in different fields still affect the result differently.
    for (double v : {basicTop, accentedTop, otherTop, double(fullAccents), side, capHeight})
        h = h * 1000003u ^ std::hash<double>{}(v);
    return h;
}

std::string FontInkTop::toString() const {
    return "FontInkTop(" + number(basicTop) + ", " + number(accentedTop) + ", " + number(otherTop) +
           ", fullAccents: " + (fullAccents ? "true" : "false") + ", side: " + number(side) +
           ", capHeight: " + number(capHeight) + ")";
}

}  // namespace vd
