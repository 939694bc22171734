// The seventeen kinds of adjustment layer and what of an ImageAdjustments value each keeps.
#pragma once

#include "layers/adjustments/image_adjustments.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class AdjustmentKind : uint8_t {
    brightnessContrast,
    levels,
    curves,
    exposure,
    vibrance,
    hueSaturation,
    colorBalance,
    blackAndWhite,
    photoFilter,
    channelMixer,
    gradientMap,
    colorLookup,
    invert,
    posterize,
    threshold,
    calibration,
    selectiveColor,
};

enum class AdjustmentSubModel : uint8_t {
    toneCurves,
    hsl,
    splitTone,
    channelMixer,
    gradientMap,
    colorOverlay,
    lut,
    selectiveColor,
};

std::string_view adjustmentKindName(AdjustmentKind kind);
// Exact, case-sensitive match of the name.
std::optional<AdjustmentKind> adjustmentKindFromToken(std::string_view token);
// "AdjustmentKind.curves".
std::string toString(AdjustmentKind kind);

std::vector<AdjustmentSubModel> subModelsFor(AdjustmentKind kind);

// Only what `kind` keeps, everything else at its default; levels become tone curves and a
// black-and-white layer without an active mix gets a monochrome channel mixer.
ImageAdjustments sanitizeFor(AdjustmentKind kind, const ImageAdjustments& adjustments);

}  // namespace vd
