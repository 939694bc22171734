// A contour the user saved: an id beginning "user:", a name and the curve, which always carries
// the user contour's id.
#pragma once

#include "framework/values/json.h"
#include "layers/effects/contour/effect_contour.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vd {

struct UserContour {
    std::string id;
    std::string name;
    EffectContour contour;

    // Nothing without a text id beginning "user:" and a text name; a missing or unusable curve
    // reads as the linear one, and a preset named by text gives its points under the user id.
    static std::optional<UserContour> fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace vd
