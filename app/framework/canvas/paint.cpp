#include "framework/canvas/paint.h"

#include <algorithm>
#include <cmath>

namespace vd {

Paint Paint::withOpacity(double opacity) {
    const double a = std::clamp(opacity, 0.0, 1.0);
    return Paint::fill(std::uint32_t(std::lround(a * 255.0)) << 24);
}

}  // namespace vd
