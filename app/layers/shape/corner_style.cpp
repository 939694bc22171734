/*
 * Converts corner styles to and from their text names through one table, reading unknown text and
 * JSON values that are not strings as round.
 */
#include "layers/shape/corner_style.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {
namespace {

// Indexed by the enum's numeric value, so the order must match CornerStyle: position 2 is chamfer
// in both.
constexpr std::array<std::string_view, 3> kNames = {"round", "inverted", "chamfer"};

}  // namespace

std::string_view cornerStyleName(CornerStyle style) {
    return kNames[static_cast<size_t>(style)];
}

CornerStyle cornerStyleFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<CornerStyle>(i);
    return CornerStyle::round;
}

CornerStyle cornerStyleFromJson(const Json& value) {
    return value.is_string() ? cornerStyleFromName(value.get<std::string>()) : CornerStyle::round;
}

std::string toString(CornerStyle style) {
    return "CornerStyle." + std::string(cornerStyleName(style));
}

}  // namespace vd
