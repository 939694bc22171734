// The style asked for in one slot of an AI concept set.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vd {

enum class AppIconConceptStyle { autoStyle, flat, glass, threeD, gradient, minimal };

// "auto", "flat", "glass", "threeD", "gradient", "minimal".
std::string_view appIconConceptStyleName(AppIconConceptStyle style);
std::optional<AppIconConceptStyle> appIconConceptStyleFromName(std::string_view name);

}  // namespace vd
