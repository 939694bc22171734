// The point an orbiting camera circles and looks at.
#pragma once

#include "framework/values/json.h"

#include <optional>
#include <string_view>

namespace vd {

enum class ShowcaseAnchor { iconDock, iconGrid, deviceCenter, deviceScreen };

// "icon.dock", "icon.grid", "device.center", "device.screen".
std::string_view showcaseAnchorId(ShowcaseAnchor anchor);

// The anchor whose identifier is `value`, or none for any other value.
std::optional<ShowcaseAnchor> showcaseAnchorParse(const Json& value);
std::optional<ShowcaseAnchor> showcaseAnchorParse(std::string_view id);

}  // namespace vd
