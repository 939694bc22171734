// Order-2 irradiance harmonics of a panorama as the Showcase IBL stores them, and the key light
// read from their first bands.
#pragma once

#include "services/hdri/bake/env_pyramid.h"

#include <array>
#include <optional>

namespace vd::ibl {

using Sh27 = std::array<float, 27>;

// Hot pixels (above clampFactor times the 95th-percentile luminance by solid angle) scaled down
// to that limit.
EquirectHdr clampedHotPixels(const EquirectHdr& picture, double clampFactor);

// Coefficient k is A(band) * c(k) / pi * the projection of the radiance on basis k.
Sh27 projectSh(const EquirectHdr& picture);

struct NormalizedPyramid {
    EnvPyramid pyramid;
    Sh27 sh;
    double scale = 1.0;
};
// Brings the ambient luminance of the (optionally clamped) pyramid's harmonics to the target.
NormalizedPyramid normalized(const EnvPyramid& pyramid, std::optional<double> clampFactor,
                             double targetLuminance = 0.72);

struct KeyLight {
    std::array<double, 3> direction{0.0, 1.0, 0.0};
    std::array<double, 3> color{1.0, 1.0, 1.0};
};
KeyLight keyFrom(const Sh27& sh);
double directionalOf(const Sh27& sh);

}  // namespace vd::ibl
