/*
 * Writes a solid fill as a tagged map and reads it back, checking the map and its colour but not
 * "type".
 */
#include "core/fill/solid_fill.h"

#include "core/fill/json_fields.h"

#include <nlohmann/json.hpp>

namespace vd {

Json SolidFill::toJson() const {
    Json json = Json::object();
    json["type"] = "solid";
    json["color"] = color;
    return json;
}

SolidFill SolidFill::fromJson(const Json& json) {
    fill_json::requireMap(json, "a fill");
    return SolidFill{fill_json::requireColor(json, "color")};
}

}  // namespace vd
