// A blur of the coverage of what a paint draws (soft shapes, glows, inner shadows).
#pragma once

#include <cstdint>

namespace vd {

enum class BlurStyle : std::uint8_t {
    normal,  // fuzzy inside and outside
    solid,   // solid inside, fuzzy outside
    outer,   // nothing inside, fuzzy outside
    inner,   // fuzzy inside, nothing outside
};

struct MaskFilter {
    BlurStyle style = BlurStyle::normal;
    double sigma = 0;  // local units, scaled by the canvas transform

    static MaskFilter blur(BlurStyle style, double sigma) { return MaskFilter{style, sigma}; }

    bool operator==(const MaskFilter&) const = default;
};

}  // namespace vd
