// The three kinds of gradient a fill can be, with their stored names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class GradientType { linear, radial, sweep };

// The name stored in JSON ("linear", "radial", "sweep").
std::string_view gradientTypeName(GradientType type);

// The type whose stored name is exactly `name`, or none.
std::optional<GradientType> gradientTypeFromName(std::string_view name);

// "GradientType." followed by the name.
std::string gradientTypeText(GradientType type);

}  // namespace vd
