// The named effects the app-icon looks put on the ground and the glyph; each preset's identifier
// is also the identifier of the effect it builds.
#pragma once

#include "layers/effects/layer_effect.h"

#include <functional>
#include <string>
#include <string_view>

namespace vd {

struct AppIconEffectPreset {
    std::string id;
    std::string label;
    std::function<LayerEffect()> build;
};

// The foreground presets are searched first, then the background ones. Throws
// std::invalid_argument "Unknown AppIcon effect preset: <id>" for any other identifier.
const AppIconEffectPreset& appIconEffectPresetById(std::string_view id);

}  // namespace vd
