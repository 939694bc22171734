// The corner badge drawn over an app icon ("BETA" and the like).
#pragma once

#include "framework/values/json.h"
#include "services/studio/appicon_enums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct AppIconBadge {
    bool enabled = false;
    std::string text = "BETA";
    AppIconCorner corner = AppIconCorner::topRight;
    uint32_t colorArgb = 0xFFE5484Du;
    uint32_t textColorArgb = 0xFFFFFFFFu;
    AppIconBadgeStyle style = AppIconBadgeStyle::ribbon;
    double size = 1.0;

    bool operator==(const AppIconBadge& other) const = default;
    size_t hash() const;

    // Every member, in the order above; enumerations by name.
    Json toJson() const;
    // Defaults for what is absent, unknown names give the defaults; a member of the wrong type
    // throws StudioTypeError.
    static AppIconBadge fromJson(const Json& json);
};

}  // namespace vd
