/*
 * Builds the two kinds of colour filter, setting just the fields that kind uses; the rest keep
 * their defaults, so the memberwise equality compares like with like.
 */
#include "framework/canvas/color_filter.h"

namespace vd {

ColorFilter ColorFilter::matrix(const std::array<double, 20>& rowMajor) {
    ColorFilter filter(Kind::matrix);
    filter._matrix = rowMajor;
    return filter;
}

ColorFilter ColorFilter::mode(std::uint32_t argb, BlendMode mode) {
    ColorFilter filter(Kind::mode);
    filter._color = argb;
    filter._mode = mode;
    return filter;
}

}  // namespace vd
