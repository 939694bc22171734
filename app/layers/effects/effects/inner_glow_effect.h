// A soft glow inside the layer's body, from its edge or its centre.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/contour/effect_contour.h"
#include "layers/effects/effect_enums.h"
#include "core/fill/fill_style.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A record filled by position in copyWith and fromJson, so the order of the fields is part of how
// it works. Blur and choke are neighbouring doubles, and swapping their declarations would compile
// and mix them up.
struct InnerGlowEffect {
    static constexpr std::string_view type = "inner_glow";
    static constexpr EffectCategory category = EffectCategory::inner;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{0xCCFFFFFFu};
    // This default is repeated as the fallback in fromJson, as are those of the fill and choke.
    // Change both places together, or a glow built in code will differ from one loaded without the
    // keys.
    double blur = 12.0;
    double choke = 0.0;
    std::optional<EffectContour> contour{};  // none paints like the linear contour
    bool contourAntiAliased = false;
    double range = 0.5;  // 0.5 is neutral; clamped to [0.01, 1] when read
    GlowSource source = GlowSource::edge;

    InnerGlowEffect copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                             std::optional<BlendMode> blendMode = std::nullopt,
                             std::optional<FillStyle> fillStyle = std::nullopt,
                             std::optional<double> blur = std::nullopt, std::optional<double> choke = std::nullopt,
                             std::optional<EffectContour> contour = std::nullopt,
                             std::optional<bool> contourAntiAliased = std::nullopt,
                             std::optional<double> range = std::nullopt,
                             std::optional<GlowSource> source = std::nullopt, bool clearContour = false) const;
    // The scale is not checked: a negative one gives a negative blur and choke.
    InnerGlowEffect scaledBy(double scale) const;
    bool hasContour() const;

    // No contour and a linear contour compare as different, even though they paint the same.
    bool operator==(const InnerGlowEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static InnerGlowEffect fromJson(const Json& json);
};

}  // namespace vd
