// A relief lit from one direction along the body's edge: a lit side and a shaded side, each
// with its own fill, blend and opacity, optionally shaped by contours and a pressed texture.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/bevel_contour.h"
#include "layers/effects/bevel_texture.h"
#include "layers/effects/blend_choice.h"
#include "layers/effects/contour/effect_contour.h"
#include "layers/effects/effect_enums.h"
#include "core/fill/fill_style.h"

#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct BevelEmbossEffect {
    static constexpr std::string_view type = "bevel_emboss";
    // Painted after every other inner, fill and border effect.
    static constexpr EffectCategory category = EffectCategory::inner;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    BevelStyle style = BevelStyle::inner;
    BevelTechnique technique = BevelTechnique::smooth;
    double depthPercent = 100.0;  // [1, 1000] when read
    BevelDirection direction = BevelDirection::up;
    double size = 5.0;                            // pixels, [0, 250] when read
    double soften = 0.0;                          // pixels, [0, 16] when read
    double angle = 2.0 * std::numbers::pi / 3.0;  // radians, where the light comes from
    double altitude = 30.0;                       // degrees, [0, 90] when read
    bool useGlobalLight = true;
    bool glossAntiAliased = false;
    bool glossFromLight = false;
    std::optional<EffectContour> glossContour{};
    std::optional<BevelContour> contour{};
    std::optional<BevelTexture> texture{};
    FillStyle highlightFill = SolidFill{0xFFFFFFFFu};
    FillStyle shadowFill = SolidFill{0xFF000000u};
    BlendChoice highlightBlend = NativeBlend{BlendMode::screen};
    BlendChoice shadowBlend = NativeBlend{BlendMode::multiply};
    double highlightOpacity = 0.75;  // [0, 1] when read
    double shadowOpacity = 0.75;     // [0, 1] when read

    BevelEmbossEffect copyWith(
        std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
        std::optional<BlendMode> blendMode = std::nullopt, std::optional<BevelStyle> style = std::nullopt,
        std::optional<BevelTechnique> technique = std::nullopt, std::optional<double> depthPercent = std::nullopt,
        std::optional<BevelDirection> direction = std::nullopt, std::optional<double> size = std::nullopt,
        std::optional<double> soften = std::nullopt, std::optional<double> angle = std::nullopt,
        std::optional<double> altitude = std::nullopt, std::optional<bool> useGlobalLight = std::nullopt,
        std::optional<bool> glossAntiAliased = std::nullopt, std::optional<bool> glossFromLight = std::nullopt,
        std::optional<EffectContour> glossContour = std::nullopt, std::optional<BevelContour> contour = std::nullopt,
        std::optional<BevelTexture> texture = std::nullopt, std::optional<FillStyle> highlightFill = std::nullopt,
        std::optional<FillStyle> shadowFill = std::nullopt, std::optional<BlendChoice> highlightBlend = std::nullopt,
        std::optional<BlendChoice> shadowBlend = std::nullopt, std::optional<double> highlightOpacity = std::nullopt,
        std::optional<double> shadowOpacity = std::nullopt, bool clearGlossContour = false, bool clearContour = false,
        bool clearTexture = false) const;
    BevelEmbossEffect scaledBy(double scale) const;
    // The gloss curve; none reads as the linear contour.
    const EffectContour& gloss() const { return glossContour ? *glossContour : EffectContour::linear(); }

    bool operator==(const BevelEmbossEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static BevelEmbossEffect fromJson(const Json& json);
    // The older object: "highlightFill" without any of the keys the current form added.
    static bool isLegacyJson(const Json& json);
};

}  // namespace vd
