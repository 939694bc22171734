// The sides of its grid row and of the dock on which the user's icon sits; unset keeps the slot
// the home-screen layout gives it.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include <optional>

namespace vd {

struct ShowcaseIconPlacement {
    std::optional<ShowcaseSide> grid{};
    std::optional<ShowcaseSide> dock{};

    bool isUnset() const { return !grid && !dock; }

    bool operator==(const ShowcaseIconPlacement& other) const = default;
    size_t hash() const;

    // Only the sides that are set; null when neither is.
    Json toJson() const;
    // Both sides unset when `value` is not an object; a side reads only "left" or "right".
    static ShowcaseIconPlacement fromJson(const Json& value);
};

}  // namespace vd
