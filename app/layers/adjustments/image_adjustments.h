// Every develop parameter of a picture: light and colour sliders, effects, a LUT, a recorded
// look and ten optional sub-models. Shared by image layers, adjustment layers and adjust
// smart-filter entries. Members hold what they were set to; ranges apply where they are used.
#pragma once

#include "framework/values/json.h"
#include "layers/adjustments/black_white_mix.h"
#include "layers/adjustments/camera_calibration.h"
#include "layers/adjustments/channel_mixer.h"
#include "layers/adjustments/color_mixer.h"
#include "layers/adjustments/color_overlay.h"
#include "layers/adjustments/gradient_map.h"
#include "layers/adjustments/selective_color.h"
#include "layers/adjustments/split_tone.h"
#include "layers/adjustments/tone_curve.h"
#include "layers/adjustments/tone_levels.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace vd {

struct ImageAdjustments;

// The adjustments a look was applied on, held by value behind a shared immutable pointer
// (a value cannot hold itself directly). Never holds a look record of its own.
class LookBase {
  public:
    explicit LookBase(const ImageAdjustments& value);
    const ImageAdjustments& value() const { return *_value; }
    const ImageAdjustments* operator->() const { return _value.get(); }
    bool operator==(const LookBase& other) const;
    size_t hash() const;

  private:
    std::shared_ptr<const ImageAdjustments> _value{};
};

struct ImageAdjustments {
    double brightness = 0.0;
    double contrast = 0.0;
    double saturation = 0.0;
    double hueShift = 0.0;
    double temperature = 0.0;
    double tint = 0.0;
    double exposure = 0.0;
    double highlights = 0.0;
    double shadows = 0.0;
    double whites = 0.0;
    double blacks = 0.0;
    double sharpness = 0.0;
    double vignette = 0.0;
    double vignetteMidpoint = 0.5;
    double vignetteFeather = 0.5;
    double vignetteRoundness = 0.0;
    double grainIntensity = 0.0;
    double grainSize = 1.0;
    double grainRoughness = 0.0;
    double chromaticAberration = 0.0;
    double caAngle = 0.0;
    double caRadialIntensity = 1.0;
    double caSamples = 3.0;
    double bokehRadius = 0.0;
    double bokehTilt = 0.0;
    double bokehFocusArea = 0.3;
    double bokehFocusX = 0.5;
    double bokehFocusY = 0.5;
    double blurRadius = 0.0;
    std::optional<std::string> lutId{};
    double lutIntensity = 1.0;
    std::optional<ToneCurves> toneCurves{};
    std::optional<ToneLevels> levels{};
    std::optional<ColorMixer> hsl{};
    std::optional<SelectiveColor> selectiveColor{};
    double vibrance = 0.0;
    double clarity = 0.0;
    double texture = 0.0;
    double dehaze = 0.0;
    double invert = 0.0;
    double posterizeLevels = 0.0;
    double threshold = 0.0;
    double bloom = 0.0;
    double halation = 0.0;
    std::optional<GradientMap> gradientMap{};
    std::optional<SplitTone> splitTone{};
    std::optional<ChannelMixer> channelMixer{};
    std::optional<BlackWhiteMix> blackWhite{};
    std::optional<CameraCalibration> calibration{};
    std::optional<ColorOverlay> colorOverlay{};
    std::optional<std::string> lookId{};
    double lookIntensity = 1.0;
    std::optional<LookBase> lookBase{};

    // Named optional arguments of copyWith: a given member replaces the current one; a clear
    // flag removes an optional member (it wins over a value given beside it).
    struct Changes {
        std::optional<double> brightness{};
        std::optional<double> contrast{};
        std::optional<double> saturation{};
        std::optional<double> hueShift{};
        std::optional<double> temperature{};
        std::optional<double> tint{};
        std::optional<double> exposure{};
        std::optional<double> highlights{};
        std::optional<double> shadows{};
        std::optional<double> whites{};
        std::optional<double> blacks{};
        std::optional<double> sharpness{};
        std::optional<double> vignette{};
        std::optional<double> vignetteMidpoint{};
        std::optional<double> vignetteFeather{};
        std::optional<double> vignetteRoundness{};
        std::optional<double> grainIntensity{};
        std::optional<double> grainSize{};
        std::optional<double> grainRoughness{};
        std::optional<double> chromaticAberration{};
        std::optional<double> caAngle{};
        std::optional<double> caRadialIntensity{};
        std::optional<double> caSamples{};
        std::optional<double> bokehRadius{};
        std::optional<double> bokehTilt{};
        std::optional<double> bokehFocusArea{};
        std::optional<double> bokehFocusX{};
        std::optional<double> bokehFocusY{};
        std::optional<double> blurRadius{};
        std::optional<std::string> lutId{};
        std::optional<double> lutIntensity{};
        std::optional<ToneCurves> toneCurves{};
        std::optional<ToneLevels> levels{};
        std::optional<ColorMixer> hsl{};
        std::optional<SelectiveColor> selectiveColor{};
        std::optional<double> vibrance{};
        std::optional<double> clarity{};
        std::optional<double> texture{};
        std::optional<double> dehaze{};
        std::optional<double> invert{};
        std::optional<double> posterizeLevels{};
        std::optional<double> threshold{};
        std::optional<double> bloom{};
        std::optional<double> halation{};
        std::optional<GradientMap> gradientMap{};
        std::optional<SplitTone> splitTone{};
        std::optional<ChannelMixer> channelMixer{};
        std::optional<BlackWhiteMix> blackWhite{};
        std::optional<CameraCalibration> calibration{};
        std::optional<ColorOverlay> colorOverlay{};
        std::optional<std::string> lookId{};
        std::optional<double> lookIntensity{};
        std::optional<LookBase> lookBase{};
        bool clearLutId = false;
        bool clearToneCurves = false;
        bool clearLevels = false;
        bool clearHsl = false;
        bool clearSelectiveColor = false;
        bool clearGradientMap = false;
        bool clearSplitTone = false;
        bool clearChannelMixer = false;
        bool clearBlackWhite = false;
        bool clearCalibration = false;
        bool clearColorOverlay = false;
        bool clearLookId = false;
        bool clearLookBase = false;
    };

    // The value with every member at its default.
    static const ImageAdjustments& defaults();

    ImageAdjustments copyWith(const Changes& changes) const;
    // True when the value changes no pixel; levels, the LUT intensity and the look record take no part.
    bool isIdentity() const;
    // True when some member cannot be expressed by the colour matrix.
    bool needsShaderPath() const;
    bool hasLookRecord() const { return lookId.has_value() || lookBase.has_value(); }

    bool operator==(const ImageAdjustments& other) const;
    size_t hash() const;

    // Only what differs from the defaults; may be empty. Non-finite numbers are never written.
    Json toJson() const;
    // Null (an absent map) gives the defaults; a member of the wrong JSON type throws
    // std::invalid_argument. A "lookBase" is read without a look record of its own.
    static ImageAdjustments fromJson(const Json& json);
};

}  // namespace vd
