// The five layouts in which a gradient fill spreads its ramp; the index goes to the ramp shader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class GradientShape : uint8_t { linear, radial, angle, reflected, diamond };

std::string_view gradientShapeName(GradientShape shape);
std::optional<GradientShape> gradientShapeFromName(std::string_view name);
// "GradientShape.radial".
std::string toString(GradientShape shape);

}  // namespace vd
