// The fills of an app icon's tile border that the user picks from.
#pragma once

#include "core/fill/fill_style.h"

#include <string>
#include <vector>

namespace vd {

struct AppIconBorderPreset {
    std::string name;
    FillStyle fill = SolidFill{};

    bool operator==(const AppIconBorderPreset& other) const = default;
    size_t hash() const;
};

// The seven presets: White, Black, Grey, Accent, Silver, Gold, Sunset.
const std::vector<AppIconBorderPreset>& appIconBorderPresets();

}  // namespace vd
