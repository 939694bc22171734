/*
 * Converts gradient shapes to and from their names through one table indexed by the enum.
 */
#include "layers/gradient_ramp/gradient_shape.h"

#include <array>

namespace vd {
namespace {

// Must stay in the order of GradientShape, since both lookups cast between index and enumerator.
constexpr std::array<std::string_view, 5> kNames{"linear", "radial", "angle", "reflected", "diamond"};

}  // namespace

std::string_view gradientShapeName(GradientShape shape) {
    return kNames[static_cast<size_t>(shape)];
}

std::optional<GradientShape> gradientShapeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GradientShape>(i);
    return std::nullopt;
}

std::string toString(GradientShape shape) {
    return "GradientShape." + std::string(gradientShapeName(shape));
}

}  // namespace vd
