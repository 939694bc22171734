/*
 * Copies, hashes and serialises a gradient stop; values from JSON or a copy's new position go
 * through the fill_json checks, which throw before a stop is built.
 */
#include "core/fill/gradient_stop.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "core/fill/json_fields.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace vd {

// A new position of -0.0 is stored as 0.0; a position kept from this stop is passed on unchecked.
GradientStop GradientStop::copyWith(std::optional<uint32_t> newColor, std::optional<double> newPosition) const {
    return GradientStop{newColor.value_or(color),
                        newPosition ? fill_json::requireFinite(*newPosition, "position") : position};
}

size_t GradientStop::hash() const {
    return hashCombine(std::hash<uint32_t>{}(color), hashDouble(position));
}

Json GradientStop::toJson() const {
    Json json = Json::object();
    json["color"] = color;
    json["position"] = jsonDouble(position);
    return json;
}

GradientStop GradientStop::fromJson(const Json& json) {
    fill_json::requireMap(json, "a gradient stop");
    return GradientStop{fill_json::requireColor(json, "color"), fill_json::requireNumber(json, "position")};
}

}  // namespace vd
