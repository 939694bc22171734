/*
 * Keeps a fixed table from preset identifier to builder function and looks presets up in it. The
 * lookup hands out a reference into the table, and each call of a preset's build makes a new
 * effect. The identifier is written twice, in the table row and in the effect, and the two must
 * match: appicon_guard.cpp removes the sheen and glass edge from a background by the effect's
 * identifier.
 */
#include "services/templates/appicon_effect_presets.h"

#include "layers/effects/effects/bevel_emboss_effect.h"
#include "layers/effects/effects/color_overlay_effect.h"
#include "layers/effects/effects/drop_shadow_effect.h"
#include "layers/effects/effects/inner_shadow_effect.h"
#include "layers/effects/effects/outer_glow_effect.h"
#include "layers/effects/effects/stroke_effect.h"

#include <numbers>
#include <stdexcept>
#include <vector>

namespace vd {
namespace {

// The six numbers share one type, so the compiler will not notice two swapped arguments. The angle
// is given in radians, as in pi / 2.
BevelEmbossEffect bevelPreset(std::string id, double size, double soften, double angle, double altitude,
                        double highlightOpacity, double shadowOpacity) {
    BevelEmbossEffect effect;
    effect.id = std::move(id);
    effect.size = size;
    effect.soften = soften;
    effect.angle = angle;
    effect.altitude = altitude;
    effect.useGlobalLight = false;
    // Both fills are opaque; the strength of the bevel lies in the two opacities alone.
    effect.highlightFill = SolidFill{0xFFFFFFFFu};
    effect.shadowFill = SolidFill{0xFF000000u};
    effect.highlightOpacity = highlightOpacity;
    effect.shadowOpacity = shadowOpacity;
    return effect;
}

OuterGlowEffect glowPreset(std::string id, uint32_t color, double blur, double spread) {
    OuterGlowEffect effect;
    effect.id = std::move(id);
    // The strength of the glow sits in the colour's alpha: 0xB3 is 179 of 255, about 0.7.
    effect.fillStyle = SolidFill{color};
    effect.blur = blur;
    effect.spread = spread;
    return effect;
}

DropShadowEffect shadowPreset(std::string id, uint32_t color, EffectOffset offset, double blur, double spread) {
    DropShadowEffect effect;
    effect.id = std::move(id);
    // As with the glow, the alpha sets the strength: 0x59 is about 0.35 for the long shadow and
    // 0x73 about 0.45 for the drop shadow.
    effect.fillStyle = SolidFill{color};
    effect.offset = offset;
    effect.blur = blur;
    effect.spread = spread;
    return effect;
}

LayerEffect sheenPreset() {
    ColorOverlayEffect effect;
    effect.id = "appicon_sheen";
    // Combines with the gradient's alpha: the strongest stop, 0x80 or about 0.5, ends up near
    // 0.25.
    effect.opacity = 0.5;
    // Both stops are white and differ in alpha alone, so the fade adds no grey; past 0.55 of the
    // gradient nothing is tinted.
    effect.fillStyle = GradientFill{GradientType::linear,
                                    {GradientStop{0x80FFFFFFu, 0.0}, GradientStop{0x00FFFFFFu, 0.55}},
                                    -std::numbers::pi / 2, QPointF(0.5, 0.5), 0.5};
    return effect;
}

LayerEffect innerShadowPreset() {
    InnerShadowEffect effect;
    effect.id = "appicon_innershadow";
    effect.fillStyle = SolidFill{0x80000000u};
    effect.offset = EffectOffset{0, 14};
    effect.blur = 28;
    effect.choke = 0;
    return effect;
}

LayerEffect outlinePreset() {
    StrokeEffect effect;
    effect.id = "appicon_outline";
    effect.fillStyle = SolidFill{0xFFFFFFFFu};
    effect.width = 18;
    return effect;
}

const std::vector<AppIconEffectPreset>& effectPresets() {
    // Built on the first call and kept until the program ends. The list is const, so the
    // references given out by the lookup stay valid.
    static const std::vector<AppIconEffectPreset> list{
        {"appicon_longshadow", "Long Shadow", [] { return LayerEffect(shadowPreset("appicon_longshadow", 0x59000000u, {40, 40}, 48, 8)); }},
        {"appicon_dropshadow", "Drop Shadow", [] { return LayerEffect(shadowPreset("appicon_dropshadow", 0x73000000u, {0, 28}, 40, 0)); }},
        {"appicon_innershadow", "Inner Shadow", innerShadowPreset},
        {"appicon_outline", "Outline", outlinePreset},
        {"appicon_fgglow", "Glow", [] { return LayerEffect(glowPreset("appicon_fgglow", 0xB3FFFFFFu, 60, 6)); }},
        {"appicon_glassedge", "Glass Edge",
         [] { return LayerEffect(bevelPreset("appicon_glassedge", 10, 4, std::numbers::pi / 2, 50, 0.9, 0.45)); }},
        {"appicon_outerrim", "Outer Rim Glow", [] { return LayerEffect(glowPreset("appicon_outerrim", 0xB3FFFFFFu, 28, 4)); }},
        {"appicon_sheen", "Top Sheen", sheenPreset},
        {"appicon_bevel", "Inner Bevel",
         [] { return LayerEffect(bevelPreset("appicon_bevel", 20, 6, 2 * std::numbers::pi / 3, 35, 0.8, 0.6)); }},
    };
    return list;
}

}  // namespace

const AppIconEffectPreset& appIconEffectPresetById(std::string_view id) {
    for (const AppIconEffectPreset& preset : effectPresets()) {
        // Exact, case-sensitive comparison; the first match wins, so a second row with the same
        // identifier would never be reached.
        if (preset.id == id) return preset;
    }
    throw std::invalid_argument("Unknown AppIcon effect preset: " + std::string(id));
}

}  // namespace vd
