// A soft glow around the outside of the layer's body.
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

// A value record whose fields are filled by position in copyWith and fromJson. A field added in
// the middle shifts the values after it, so both lists have to change with it.
struct OuterGlowEffect {
    static constexpr std::string_view type = "outer_glow";
    static constexpr EffectCategory category = EffectCategory::outer;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{0xCCFFFFFFu};
    double blur = 16.0;
    double spread = 0.0;
    std::optional<EffectContour> contour{};  // none paints like the linear contour
    bool contourAntiAliased = false;
    // copyWith does not apply these limits: a range of 3 passed there is stored as 3.
    double range = 0.5;  // 0.5 is neutral; clamped to [0.01, 1] when read

    // Arguments left out keep their values. Since an omitted contour also means "keep", removing
    // one takes clearContour, which overrides a contour given in the same call.
    OuterGlowEffect copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                             std::optional<BlendMode> blendMode = std::nullopt,
                             std::optional<FillStyle> fillStyle = std::nullopt,
                             std::optional<double> blur = std::nullopt, std::optional<double> spread = std::nullopt,
                             std::optional<EffectContour> contour = std::nullopt,
                             std::optional<bool> contourAntiAliased = std::nullopt,
                             std::optional<double> range = std::nullopt, bool clearContour = false) const;
    // A scale of 0 makes blur and spread 0, and a later scaling cannot bring them back.
    OuterGlowEffect scaledBy(double scale) const;
    bool hasContour() const;

    // The id takes part, so a glow copied under another id is no longer equal to the first.
    bool operator==(const OuterGlowEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static OuterGlowEffect fromJson(const Json& json);
};

}  // namespace vd
