/*
 * Derives the colours and decorations of controls from a palette, with no state of its own. Most
 * choices split on isDark, because dark themes layer translucent or raised tones while light ones
 * use backgroundDeep, their lightest background, for cards and inputs. Decorations and fills build
 * on the colour methods, so changing one of those also changes what is built from it. The selected
 * colours come from TessarynLightFx, which keeps them in step with the glow effects.
 */
#include "core/theme/tessaryn_design_tokens.h"

#include "core/graphics/relative_luminance.h"
#include "core/theme/glow_level.h"
#include "core/theme/tessaryn_light_fx.h"
#include "framework/values/argb.h"

#include <initializer_list>

namespace vd {
namespace {

BoxDecoration bordered(uint32_t fill, uint32_t border, double radius) {
    BoxDecoration decoration;
    decoration.color = fill;
    decoration.borderColor = border;
    decoration.borderRadius = radius;
    return decoration;
}

ThemeTextStyle labelStyle(uint32_t color, double size, int weight) {
    ThemeTextStyle style;
    style.color = color;
    style.fontSize = size;
    style.fontWeight = weight;
    return style;
}

// A little above the 4.5:1 of small text, so a surface drawn a shade off its token still reads.
constexpr double kFaintTextContrast = 4.6;
// The path from textFaint to textPrimary is tried in 64ths: finer steps stop closer to the
// threshold but cost more contrast checks.
constexpr int kFaintTextSteps = 64;

// The ink has to pass on each background, so the least favourable one decides.
bool readsOn(uint32_t ink, std::initializer_list<uint32_t> backgrounds) {
    for (uint32_t background : backgrounds)
        if (contrastRatio(QColor::fromRgba(ink), QColor::fromRgba(argbOpaque(background))) < kFaintTextContrast)
            return false;
    return true;
}

}  // namespace

uint32_t TessarynDesignTokens::faintTextOf(const TessarynPalette& p) {
    for (int step = 0; step < kFaintTextSteps; ++step) {
        // Step 0 tries textFaint itself, so a palette that already reads keeps it. Step 16 is a
        // quarter of the way, and the last one tried is 63/64.
        const uint32_t ink = lerpArgb(p.textFaint, p.textPrimary, double(step) / kFaintTextSteps);
        if (readsOn(ink, {p.backgroundDeep, p.backgroundRaised, p.background, p.surface})) return ink;
    }
    // The strongest text colour is the fallback when no step passes, returned without a check of
    // its own.
    return p.textPrimary;
}

uint32_t TessarynDesignTokens::panelBackgroundOf(const TessarynPalette& p) {
    return p.isDark() ? argbWithOpacity(p.backgroundDeep, 0.95) : p.background;
}

uint32_t TessarynDesignTokens::cardBackgroundOf(const TessarynPalette& p) {
    return p.isDark() ? p.surface : p.backgroundDeep;
}

BoxDecoration TessarynDesignTokens::cardDecorationOf(const TessarynPalette& p) {
    BoxDecoration decoration = bordered(cardBackgroundOf(p), p.border, 12.0);
    // Only light themes get a shadow: black at alpha 15 of 255, about 6%, moved 1 px down.
    if (!p.isDark()) decoration.shadows.push_back(BoxShadow{0x0F000000, QPointF(0.0, 1.0), 3.0, 0.0});
    return decoration;
}

uint32_t TessarynDesignTokens::inputBackgroundOf(const TessarynPalette& p) {
    return p.isDark() ? p.background : p.backgroundDeep;
}

BoxDecoration TessarynDesignTokens::inputDecorationOf(const TessarynPalette& p) {
    return bordered(inputBackgroundOf(p), p.border, 8.0);
}

uint32_t TessarynDesignTokens::inputHoverBorderOf(const TessarynPalette& p) {
    return p.isDark() ? argbWithOpacity(p.border, 0.6) : p.surface;
}

uint32_t TessarynDesignTokens::inputPressedBackgroundOf(const TessarynPalette& p) {
    return p.isDark() ? argbWithOpacity(p.border, 0.85) : p.border;
}

// Pressed is tested first, so a control both hovered and pressed shows the pressed fill. On Light
// the fill goes from 0xFFFFFFFF at rest to 0xFFE3E5EA hovered and 0xFFD3D6DE pressed.
uint32_t TessarynDesignTokens::outlineFillOf(const TessarynPalette& p, bool hovered, bool pressed) {
    if (pressed) return inputPressedBackgroundOf(p);
    return hovered ? inputHoverBorderOf(p) : cardBackgroundOf(p);
}

uint32_t TessarynDesignTokens::dividerColorOf(const TessarynPalette& p) {
    return argbWithOpacity(p.border, p.isDark() ? 0.6 : 0.8);
}

uint32_t TessarynDesignTokens::selectedBorderOf(const TessarynPalette& p) {
    return TessarynLightFx::rimColorOf(p, GlowLevel::selected);
}

uint32_t TessarynDesignTokens::selectedBackgroundOf(const TessarynPalette& p) {
    return TessarynLightFx::fillColorOf(p, GlowLevel::selected);
}

ThemeTextStyle TessarynDesignTokens::propertyLabelStyleOf(const TessarynPalette& p) {
    return labelStyle(p.textSecondary, 12.0, 500);
}

ThemeTextStyle TessarynDesignTokens::propertyGroupLabelStyleOf(const TessarynPalette& p) {
    // Uses the contrast-checked ink rather than plain textFaint, as the text is only 10 in size.
    ThemeTextStyle style = labelStyle(faintTextOf(p), 10.0, 600);
    style.letterSpacing = 1.5;
    return style;
}

}  // namespace vd
