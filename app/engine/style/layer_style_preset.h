// A saved layer style: its effects and optional material kept as their JSON maps, exactly as
// stored; whoever applies the style decodes them.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct LayerStylePreset {
    std::string id;
    std::string name;
    std::vector<Json> effects;
    std::optional<Json> material;

    // Nothing without a text id and name; effects that are not maps, and a material that is
    // not a map, are left out.
    static std::optional<LayerStylePreset> fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace vd
