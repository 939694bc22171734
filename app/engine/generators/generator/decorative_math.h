// The radial fade shared by decorative art and the dot-field and ripples generators.
#pragma once

namespace vd {

// 1 inside 40 % of the radius, a smoothstep down to 0 at the radius, 0 beyond and for a radius
// of 0 or less.
inline double radialFalloff(double distance, double radius) {
    if (!(radius > 0.0)) return 0.0;
    double t = distance / radius;
    t = t > 0.0 ? (t < 1.0 ? t : 1.0) : 0.0;
    if (t >= 1.0) return 0.0;
    if (t <= 0.4) return 1.0;
    double u = 1.0 - (t - 0.4) / 0.6;
    u = u > 0.0 ? (u < 1.0 ? u : 1.0) : 0.0;
    return u * u * (3.0 - 2.0 * u);
}

}  // namespace vd
