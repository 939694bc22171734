#include "layers/fill/gradient_stop.h"

#include "framework/values/hash_combine.h"
#include "layers/fill/json_fields.h"

#include <functional>

namespace vd {

GradientStop GradientStop::copyWith(std::optional<uint32_t> newColor, std::optional<double> newPosition) const {
    return GradientStop{newColor.value_or(color), newPosition.value_or(position)};
}

size_t GradientStop::hash() const {
    return hashCombine(std::hash<uint32_t>{}(color), std::hash<double>{}(position));
}

nlohmann::json GradientStop::toJson() const { return {{"color", color}, {"position", position}}; }

GradientStop GradientStop::fromJson(const nlohmann::json& json) {
    fill_json::requireMap(json, "a gradient stop");
    return GradientStop{fill_json::requireColor(json, "color"), fill_json::requireNumber(json, "position")};
}

}  // namespace vd
