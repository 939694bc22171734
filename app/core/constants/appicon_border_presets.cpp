/*
 * Builds the border choices once, from flat colours and linear gradients. The list is created on
 * the first call and then handed out by reference, so callers share one copy that lasts until the
 * process ends. The helpers return ordinary fill styles, which lets metal and flat presets sit in
 * the same list.
 */
#include "core/constants/appicon_border_presets.h"

#include "framework/values/hash_combine.h"

#include <functional>

#include "core/theme/linear_gradient_style.h"

#include <numbers>

namespace vd {

size_t AppIconBorderPreset::hash() const {
    return hashCombine(std::hash<std::string>{}(name), fill.hash());
}
namespace {

// A brushed-metal ramp: the colours at even steps along a diagonal.
FillStyle metal(const std::vector<uint32_t>& colors) {
    // The loop below reads one position per colour, so evenStops has to return as many entries as
    // it is asked for.
    const std::vector<double> positions = LinearGradientStyle::evenStops(colors.size());
    std::vector<GradientStop> stops;
    for (size_t i = 0; i < colors.size(); ++i) stops.push_back({colors[i], positions[i]});
    return GradientFill{GradientType::linear, std::move(stops), std::numbers::pi / 4};
}

FillStyle sunset() {
    return GradientFill{GradientType::linear, {{0xFFFF8A3Cu, 0}, {0xFFFF3D7Fu, 1}}, std::numbers::pi / 4};
}

}  // namespace

const std::vector<AppIconBorderPreset>& appIconBorderPresets() {
    // The entries are filled in by position: name first, then fill.
    static const std::vector<AppIconBorderPreset> presets = {
        {"White", SolidFill{0xFFFFFFFFu}},
        {"Black", SolidFill{0xFF101216u}},
        {"Grey", SolidFill{0xFF9AA0AAu}},
        {"Accent", SolidFill{0xFF6D5BFFu}},
        {"Silver", metal({0xFFE9EDF2u, 0xFF9BA3AEu, 0xFFF4F7FBu, 0xFF7C8590u})},
        {"Gold", metal({0xFFF7E6A8u, 0xFFC9A24Bu, 0xFFFFF4CCu, 0xFFB8862Fu})},
        {"Sunset", sunset()},
    };
    return presets;
}

}  // namespace vd
