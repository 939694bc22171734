#include "engine/filters/model/fold_angle90.h"

#include <cmath>

namespace vd {

double foldAngle90(double degrees) {
    if (std::isnan(degrees)) return degrees;
    if (degrees >= -90.0 && degrees <= 90.0) return degrees;
    double m = std::fmod(degrees, 180.0);
    if (m < 0.0) m += 180.0;
    if (m >= 180.0) m = 0.0;  // fmod of a tiny negative can round up to the divisor
    const double folded = m > 90.0 ? m - 180.0 : m;
    return folded == 0.0 ? 0.0 : folded;
}

}  // namespace vd
