/*
 * Evaluates diffuse light from nine harmonic coefficients per channel and maps equirectangular
 * coordinates to directions.
 */
#include "engine/hdri/envmap/env_map_data.h"

#include <cmath>
#include <numbers>

namespace vd {

void EnvMapData::evaluateSh(float out[3], double x, double y, double z) const {
    for (int c = 0; c < 3; ++c) {
        auto l = [&](int k) { return static_cast<double>(sh[k * 3 + c]); };
        // The band factors are 1, 2/3 and 1/4: for band 1, 0.488603 * 2/3 gives 0.325736. Term
        // order must match shBasis9.
        const double e = 0.28209491637 * l(0) + 0.32573553567999997 * (y * l(1) + z * l(2) + x * l(3)) +
                         0.27313735466 * (x * y * l(4) + y * z * l(5) + x * z * l(7)) +
                         0.07884793348 * (3 * z * z - 1) * l(6) + 0.13656867733 * (x * x - y * y) * l(8);
        out[c] = e < 0 ? 0.0f : static_cast<float>(e);
    }
}

// The picture's centre, (0.5, 0.5), looks along -z.
void equirectUvToDir(double out[3], double u, double v) {
    const double phi = (u - 0.5) * 2 * std::numbers::pi;
    const double theta = v * std::numbers::pi;
    out[0] = std::sin(phi) * std::sin(theta);
    out[1] = std::cos(theta);
    out[2] = -std::sin(theta) * std::cos(phi);
}

}  // namespace vd
