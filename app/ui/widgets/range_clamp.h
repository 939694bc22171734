// Clamping where the bounds may cross: the lower bound wins, so a range whose minimum exceeds
// its maximum gives the minimum instead of undefined behaviour (as std::clamp would).
#pragma once

#include <algorithm>

namespace vd {

inline double clampLowerWins(double value, double lower, double upper) {
    return std::max(lower, std::min(value, upper));
}

}  // namespace vd
