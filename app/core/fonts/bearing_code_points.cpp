/*
 * Builds the list once, in ascending order, on the first call and returns a view of that static
 * vector, so callers must not keep it past static destruction.
 */
#include "core/fonts/bearing_code_points.h"

#include <vector>

namespace vd {

std::span<const std::uint32_t> bearingCodePoints() {
    static const std::vector<std::uint32_t> points = [] {
        std::vector<std::uint32_t> out;
        for (std::uint32_t c = 33; c <= 126; ++c) out.push_back(c);
        for (std::uint32_t c = 192; c <= 255; ++c) out.push_back(c);
        for (std::uint32_t c : {272u, 273u, 416u, 417u, 431u, 432u}) out.push_back(c);
        for (std::uint32_t c = 7840; c <= 7929; ++c) out.push_back(c);
        return out;
    }();
    return points;
}

}  // namespace vd
