#include "layers/adjustment_layer/adjustment_kind.h"

#include "layers/adjustments/channel_mixer.h"
#include "layers/adjustments/tone_levels.h"

#include <array>

namespace vd {
namespace {

constexpr std::array<std::string_view, 17> kNames{
    "brightnessContrast", "levels",      "curves",        "exposure",    "vibrance",    "hueSaturation", "colorBalance",
    "blackAndWhite",      "photoFilter", "channelMixer",  "gradientMap", "colorLookup", "invert",        "posterize",
    "threshold",          "calibration", "selectiveColor"};

using Scalar = double ImageAdjustments::*;

std::vector<Scalar> scalarsFor(AdjustmentKind kind) {
    switch (kind) {
        case AdjustmentKind::brightnessContrast:
            return {&ImageAdjustments::brightness, &ImageAdjustments::contrast};
        case AdjustmentKind::exposure:
            return {&ImageAdjustments::exposure, &ImageAdjustments::blacks};
        case AdjustmentKind::vibrance:
            return {&ImageAdjustments::vibrance, &ImageAdjustments::saturation};
        case AdjustmentKind::hueSaturation:
            return {&ImageAdjustments::hueShift, &ImageAdjustments::saturation};
        default:
            return {};
    }
}

void copySubModel(AdjustmentSubModel model, const ImageAdjustments& from, ImageAdjustments& to) {
    switch (model) {
        case AdjustmentSubModel::toneCurves:
            to.toneCurves = from.toneCurves;
            break;
        case AdjustmentSubModel::hsl:
            to.hsl = from.hsl;
            break;
        case AdjustmentSubModel::splitTone:
            to.splitTone = from.splitTone;
            break;
        case AdjustmentSubModel::channelMixer:
            to.channelMixer = from.channelMixer;
            break;
        case AdjustmentSubModel::gradientMap:
            to.gradientMap = from.gradientMap;
            break;
        case AdjustmentSubModel::colorOverlay:
            to.colorOverlay = from.colorOverlay;
            break;
        case AdjustmentSubModel::lut:
            to.lutId = from.lutId;
            to.lutIntensity = from.lutIntensity;
            break;
        case AdjustmentSubModel::selectiveColor:
            to.selectiveColor = from.selectiveColor;
            break;
    }
}

}  // namespace

std::string_view adjustmentKindName(AdjustmentKind kind) {
    return kNames[static_cast<size_t>(kind)];
}

std::optional<AdjustmentKind> adjustmentKindFromToken(std::string_view token) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == token) return static_cast<AdjustmentKind>(i);
    return std::nullopt;
}

std::string toString(AdjustmentKind kind) {
    return "AdjustmentKind." + std::string(adjustmentKindName(kind));
}

std::vector<AdjustmentSubModel> subModelsFor(AdjustmentKind kind) {
    using M = AdjustmentSubModel;
    switch (kind) {
        case AdjustmentKind::levels:
        case AdjustmentKind::curves:
            return {M::toneCurves};
        case AdjustmentKind::hueSaturation:
            return {M::hsl};
        case AdjustmentKind::colorBalance:
            return {M::splitTone};
        case AdjustmentKind::blackAndWhite:
        case AdjustmentKind::channelMixer:
            return {M::channelMixer};
        case AdjustmentKind::photoFilter:
            return {M::colorOverlay};
        case AdjustmentKind::gradientMap:
            return {M::gradientMap};
        case AdjustmentKind::colorLookup:
            return {M::lut};
        case AdjustmentKind::selectiveColor:
            return {M::selectiveColor};
        default:
            return {};
    }
}

ImageAdjustments sanitizeFor(AdjustmentKind kind, const ImageAdjustments& adjustments) {
    ImageAdjustments kept = ImageAdjustments::defaults();
    for (Scalar field : scalarsFor(kind)) kept.*field = adjustments.*field;
    for (AdjustmentSubModel model : subModelsFor(kind)) copySubModel(model, adjustments, kept);
    switch (kind) {
        case AdjustmentKind::invert:
            kept.invert = adjustments.invert;
            break;
        case AdjustmentKind::posterize:
            kept.posterizeLevels = adjustments.posterizeLevels;
            break;
        case AdjustmentKind::threshold:
            kept.threshold = adjustments.threshold;
            break;
        case AdjustmentKind::calibration:
            kept.calibration = adjustments.calibration;
            break;
        case AdjustmentKind::blackAndWhite:
            if (adjustments.blackWhite && adjustments.blackWhite->amount > 1e-6) {
                kept.blackWhite = adjustments.blackWhite;
                kept.channelMixer.reset();
            } else {
                const std::optional<ChannelMixer>& given = adjustments.channelMixer;
                std::vector<double> weights{0.3, 0.59, 0.11};
                if (given && !given->isIdentity()) {
                    const std::array<double, 3> row = given->monochromeWeights();
                    weights.assign(row.begin(), row.end());
                }
                kept.channelMixer = ChannelMixer::monochrome(weights);
                kept.blackWhite.reset();
            }
            break;
        case AdjustmentKind::levels:
            if (adjustments.levels) {
                const ToneLevels& given = *adjustments.levels;
                const ToneLevels clamped{given.rgb.clamped(), given.r.clamped(), given.g.clamped(), given.b.clamped()};
                if (clamped.isIdentity()) {
                    kept.levels.reset();
                    kept.toneCurves.reset();
                } else {
                    kept.levels = clamped;
                    kept.toneCurves = clamped.toCurves();
                }
            }
            break;
        default:
            break;
    }
    return kept;
}

}  // namespace vd
