/*
 * Converts gradient types to stored names and back through one table.
 */
#include "core/fill/gradient_type.h"

#include <array>

namespace vd {
namespace {

// Indexed by the enum's value, so the order must follow GradientType: sweep has value 2 and
// kNames[2] is "sweep".
constexpr std::array<std::string_view, 3> kNames{"linear", "radial", "sweep"};

}  // namespace

std::string_view gradientTypeName(GradientType type) {
    return kNames[static_cast<size_t>(type)];
}

std::optional<GradientType> gradientTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<GradientType>(i);
    }
    return std::nullopt;
}

std::string gradientTypeText(GradientType type) {
    return "GradientType." + std::string(gradientTypeName(type));
}

}  // namespace vd
