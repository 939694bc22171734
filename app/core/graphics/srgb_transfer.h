// The sRGB transfer function (IEC 61966-2-1) both ways, on components in 0..1. Values outside
// that range are not clamped: callers that need a displayable value clamp themselves.
#pragma once

namespace vd {

double srgbToLinear(double encoded);
double linearToSrgb(double linear);

// The same in single precision, for kernels that run per pixel.
float srgbToLinearFloat(float encoded);
float linearToSrgbFloat(float linear);

}  // namespace vd
