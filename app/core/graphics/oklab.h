// The Oklab perceptual colour space, to and from linear sRGB. Out-of-gamut values pass through
// unclamped in both directions, so blends and hue turns can be computed before clamping.
#pragma once

#include <array>

namespace vd {

// Linear-light red, green and blue.
using LinearRgb = std::array<double, 3>;

struct Oklab {
    double lightness = 0;
    double a = 0;
    double b = 0;

    bool operator==(const Oklab&) const = default;
};

Oklab oklabFromLinearSrgb(const LinearRgb& linear);
LinearRgb linearSrgbFromOklab(const Oklab& lab);

}  // namespace vd
