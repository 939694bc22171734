#include "engine/selection/upright_placement.h"

#include <cmath>

namespace vd {

bool isUprightPlacement(const glm::dmat4& m) {
    constexpr double kTolerance = 0.000001;
    // glm indexes [column][row]: m[1][0] and m[0][1] are the 2D part's off-diagonal terms.
    if (std::abs(m[1][0]) >= kTolerance || std::abs(m[0][1]) >= kTolerance) return false;
    return m[0][0] > kTolerance && m[1][1] > kTolerance;
}

}  // namespace vd
