#include "layers/effects/contour/contour_preset.h"

namespace vd {
namespace {

ContourPreset preset(const char* id, const char* name, std::vector<ContourPoint> points) {
    return ContourPreset{id, name, EffectContour(std::move(points), std::string(id))};
}

std::vector<ContourPreset> makePresets() {
    constexpr bool c = true;
    return {
        preset("linear", "Linear", {{0, 0}, {1, 1}}),
        preset("soft_slope", "Soft Slope", {{0, 0}, {0.5, 0.36}, {1, 1}}),
        preset("half_round", "Half Round", {{0, 0}, {0.22, 0.6}, {0.55, 0.9}, {1, 1}}),
        preset("cone", "Cone", {{0, 0}, {0.5, 1, c}, {1, 0}}),
        preset("inverted_cone", "Inverted Cone", {{0, 1}, {0.5, 0, c}, {1, 1}}),
        preset("ring", "Ring", {{0, 0}, {0.32, 0.12}, {0.5, 1}, {0.68, 0.12}, {1, 0}}),
        preset("double_ring", "Double Ring", {{0, 0}, {0.25, 1}, {0.5, 0.05}, {0.75, 1}, {1, 0}}),
        preset("cove", "Cove", {{0, 0}, {0.55, 0.12}, {0.8, 0.45}, {1, 1}}),
        preset("steps", "Steps", {{0, 0}, {0.3, 0.04, c}, {0.36, 0.5, c}, {0.64, 0.54, c}, {0.7, 1, c}, {1, 1}}),
        preset("sawtooth", "Sawtooth", {{0, 0}, {0.32, 1, c}, {0.34, 0, c}, {0.66, 1, c}, {0.68, 0, c}, {1, 1}}),
        preset("bell", "Bell", {{0, 0}, {0.5, 1}, {1, 0}}),
        preset("rolling_slope", "Rolling Slope", {{0, 0}, {0.3, 0.46}, {0.62, 0.5}, {1, 1}}),
    };
}

}  // namespace

const std::vector<ContourPreset>& contourPresets() {
    static const std::vector<ContourPreset> presets = makePresets();
    return presets;
}

const ContourPreset* contourPresetById(std::string_view id) {
    for (const ContourPreset& preset : contourPresets())
        if (preset.id == id) return &preset;
    return nullptr;
}

}  // namespace vd
