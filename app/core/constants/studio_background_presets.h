// The background fills of the app-icon studio that the user picks from, in seven
// categories.
#pragma once

#include "core/fill/fill_style.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

struct StudioBackgroundPreset {
    std::string name;
    FillStyle fill = SolidFill{};
    std::string category;

    bool operator==(const StudioBackgroundPreset& other) const = default;
    size_t hash() const;
};

class StudioBackgroundPresets {
  public:
    // The 62 presets in display order.
    static const std::vector<StudioBackgroundPreset>& all();
    // "Vibrant", "Pastel", "Dark", "Duotone", "Radial", "Sweep", "Flat".
    static const std::vector<std::string>& categories();
    // The presets of one category, in list order; empty for an unknown name.
    static std::vector<StudioBackgroundPreset> byCategory(std::string_view category);
    // Each category with its presets, in category order; categories without presets left out.
    static std::vector<std::pair<std::string, std::vector<StudioBackgroundPreset>>> grouped();
};

}  // namespace vd
