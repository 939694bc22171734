/*
 * Computes the glow, rim, fill and button looks of controls from a palette and their state,
 * keeping nothing between calls. GlowLevel drives the rim, fill, lit surface and bloom, and
 * emissiveOf combines these into one decoration. Accent buttons follow hovered and pressed
 * instead: accentShift turns the two flags into a lightness change shared by the plain accent fill
 * and the gradient button. Strengths differ between dark and light palettes.
 */
#include "core/theme/tessaryn_light_fx.h"

#include "core/graphics/hsl_color.h"
#include "framework/values/argb.h"

#include <algorithm>

namespace vd {
namespace {

constexpr uint32_t kTransparent = 0x00000000;

double byLevel(GlowLevel level, double hover, double selected, double engaged) {
    switch (level) {
        case GlowLevel::hover:
            return hover;
        case GlowLevel::selected:
            return selected;
        case GlowLevel::engaged:
            return engaged;
    }
    // Reached only by a value outside the enumerators, which is treated as hover.
    return hover;
}

// The lightness shift of the accent: pressed wins over hovered.
double accentShift(bool hovered, bool pressed) {
    // A pressed control darkens by 0.05 even while hovered; hover alone lightens by 0.06.
    if (pressed) return -0.05;
    return hovered ? 0.06 : 0.0;
}

uint32_t shiftLightness(uint32_t color, double delta) {
    const HslColor hsl = HslColor::fromArgb(color);
    // Clamped so that a near-white or near-black colour stays within the valid range: 0.97 + 0.06
    // gives 1.0.
    return hsl.copyWith(std::nullopt, std::nullopt, std::nullopt, std::clamp(hsl.lightness + delta, 0.0, 1.0)).toArgb();
}

}  // namespace

uint32_t TessarynLightFx::rimColorOf(const TessarynPalette& p, GlowLevel level, std::optional<uint32_t> tint) {
    const double alpha = p.isDark() ? byLevel(level, 0.30, 0.55, 0.85) : byLevel(level, 0.40, 0.70, 1.00);
    // A tint replaces the accent, but the strength still follows the palette and level.
    return argbWithOpacity(tint.value_or(p.accent), alpha);
}

uint32_t TessarynLightFx::fillColorOf(const TessarynPalette& p, GlowLevel level) {
    switch (level) {
        case GlowLevel::engaged:
            return argbWithOpacity(p.accent, 0.16);
        case GlowLevel::selected:
            return argbWithOpacity(p.accent, 0.10);
        case GlowLevel::hover:
            break;
    }
    // Hover uses a faint neutral tone, so accent-coloured fills are left to selected and engaged.
    return argbWithOpacity(p.textFaint, 0.18);
}

uint32_t TessarynLightFx::litSurfaceOf(const TessarynPalette& p, std::optional<GlowLevel> level) {
    if (!level) return kTransparent;
    const double alpha = p.isDark() ? byLevel(*level, 0.10, 0.18, 0.24) : byLevel(*level, 0.08, 0.14, 0.18);
    // The accent is laid over the border colour rather than returned translucent, so the result
    // does not depend on what lies behind the control.
    return argbOver(argbWithOpacity(p.accent, alpha), p.border);
}

std::vector<BoxShadow> TessarynLightFx::bloomOf(const TessarynPalette& p, GlowLevel level,
                                                std::optional<uint32_t> color) {
    // Hover casts no bloom; its rim and fill carry the effect.
    if (level == GlowLevel::hover) return {};
    const bool engaged = level == GlowLevel::engaged;
    const bool dark = p.isDark();
    const double alpha = engaged ? (dark ? 0.35 : 0.38) : (dark ? 0.22 : 0.26);
    // On dark themes the light spreads evenly around the control, while on light ones it drops 2
    // or 3 px like a shadow. The negative spread pulls it in under the box.
    const QPointF offset(0.0, dark ? 0.0 : (engaged ? 3.0 : 2.0));
    return {
        BoxShadow{argbWithOpacity(color.value_or(p.accent), alpha), offset, engaged ? 14.0 : 10.0, dark ? -3.0 : -2.0}};
}

// An explicit fill wins over the level. Otherwise hover takes the neutral fill, selected and
// engaged the lit surface, and no level a transparent one.
BoxDecoration TessarynLightFx::emissiveOf(const TessarynPalette& p, std::optional<GlowLevel> level, double radius,
                                          std::optional<uint32_t> fill) {
    BoxDecoration decoration;
    if (fill)
        decoration.color = *fill;
    else if (level == GlowLevel::hover)
        decoration.color = fillColorOf(p, GlowLevel::hover);
    else
        decoration.color = litSurfaceOf(p, level);
    // The border is set to transparent rather than left out without a level, so the decoration has
    // a border in each state.
    decoration.borderColor = level ? rimColorOf(p, *level) : kTransparent;
    decoration.borderRadius = radius;
    if (level) decoration.shadows = bloomOf(p, *level);
    return decoration;
}

uint32_t TessarynLightFx::accentFillOf(const TessarynPalette& p, bool hovered, bool pressed) {
    const double shift = accentShift(hovered, pressed);
    // Without a shift the accent is returned as it is, sparing it the rounding of a trip through
    // HSL.
    return shift == 0.0 ? p.accent : shiftLightness(p.accent, shift);
}

BoxDecoration TessarynLightFx::topSheenOf(const TessarynPalette& p, double radius, bool hovered, bool pressed) {
    const bool dark = p.isDark();
    const double base0 = dark ? 0.42 : 0.46;
    const double base1 = dark ? 0.10 : 0.12;
    // Pressing cancels the hover bonus and dims the sheen. On a dark theme the top edge has 0.42
    // at rest, 0.50 hovered and 0.252 pressed.
    const double bonus = hovered && !pressed ? 0.08 : 0.0;
    const double factor = pressed ? 0.6 : 1.0;
    BoxDecoration decoration;
    decoration.borderRadius = radius;
    // The white falls off sharply within the first 8% of the height and is gone at the middle.
    // Three colours need exactly three stops, or effectiveStops would space them evenly.
    decoration.gradient =
        LinearGradientStyle::vertical({argbWithOpacity(0xFFFFFFFF, (base0 + bonus) * factor),
                                       argbWithOpacity(0xFFFFFFFF, base1 * factor), argbWithOpacity(0xFFFFFFFF, 0.0)},
                                      {0.0, 0.08, 0.5});
    return decoration;
}

BoxDecoration TessarynLightFx::ctaOf(const TessarynPalette& p, bool hovered, bool pressed, double radius) {
    const double shift = accentShift(hovered, pressed);
    std::vector<uint32_t> colors = p.accentGradientColors;
    if (shift != 0.0)
        for (uint32_t& c : colors) c = shiftLightness(c, shift);
    const bool dark = p.isDark();
    // Hover lifts the button with a lower, wider and stronger shadow; pressing pulls it in to a 1
    // px offset and 8 px blur. The shadow takes the unshifted accent in all three states.
    BoxShadow shadow;
    if (pressed)
        shadow = {argbWithOpacity(p.accent, dark ? 0.22 : 0.15), QPointF(0, 1), 8.0, -6.0};
    else if (hovered)
        shadow = {argbWithOpacity(p.accent, dark ? 0.45 : 0.32), QPointF(0, 5), 22.0, -4.0};
    else
        shadow = {argbWithOpacity(p.accent, dark ? 0.30 : 0.20), QPointF(0, 4), 16.0, -4.0};
    BoxDecoration decoration;
    decoration.borderRadius = radius;
    decoration.shadows = {shadow};
    decoration.gradient = LinearGradientStyle::horizontal(std::move(colors));
    return decoration;
}

}  // namespace vd
