// The nine real spherical-harmonic basis values (bands 0 to 2) of a unit direction, in the
// order both environment bakes store their coefficients.
#pragma once

#include <array>

namespace vd {

inline std::array<double, 9> shBasis9(double x, double y, double z) {
    return {0.282095,
            0.488603 * y,
            0.488603 * z,
            0.488603 * x,
            1.092548 * x * y,
            1.092548 * y * z,
            0.315392 * (3 * z * z - 1),
            1.092548 * x * z,
            0.546274 * (x * x - y * y)};
}

}  // namespace vd
