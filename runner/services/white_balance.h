// White balance as a colour temperature (kelvin) and a tint, converted to and from a
// camera's channel multipliers through its XYZ-to-camera matrix. The tint is the light's
// distance above the black-body locus in CIE 1960 uv times 3000: a greenish light has a
// positive tint, which the balance corrects towards magenta (D65 reads 6504 K, tint +9.6).
#pragma once

#include <array>

namespace vd {

using CameraMatrix = std::array<std::array<double, 3>, 3>;  // XYZ to camera RGB
using ChannelMultipliers = std::array<double, 3>;           // red, green, blue; green is 1

struct WhiteBalance {
    double temperature = 6504;
    double tint = 0;
};

// The XYZ-to-linear-sRGB matrix: the stand-in for a camera that gives no matrix.
CameraMatrix srgbCameraMatrix();

ChannelMultipliers multipliersFor(const WhiteBalance& balance, const CameraMatrix& camera);
// The balance whose multipliers these are, temperature clamped to 1667..25000 K.
WhiteBalance whiteBalanceFor(const ChannelMultipliers& multipliers, const CameraMatrix& camera);

}  // namespace vd
