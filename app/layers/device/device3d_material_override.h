// A colour and finish replacement for one material of a 3D model.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct Device3DMaterialOverride {
    uint32_t color = 0xFFFFFFFFu;  // ARGB
    std::optional<double> roughness{};
    std::optional<double> metallic{};

    bool operator==(const Device3DMaterialOverride& other) const = default;
    size_t hash() const;
    // "4294967295/0.5/null": part of the bake signature.
    std::string toString() const;

    // "color", then "roughness" and "metallic" when set.
    Json toJson() const;
    // "color" is required (a number, truncated); LayerTypeError otherwise or for a non-number
    // "roughness" or "metallic".
    static Device3DMaterialOverride fromJson(const Json& map);
};

}  // namespace vd
