/*
 * Derives the toolkit-wide theme from a palette and turns it into a QPalette for Qt's stock
 * widgets. build combines palette colours with fixed sizes into a TessarynThemeData, and
 * toQPalette later reads nothing but that value, so the two steps can run apart. Sizes, corner
 * radii and the tooltip delay have no palette role and stay in the theme data.
 */
#include "core/theme/tessaryn_theme.h"

#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/canvas/to_qcolor.h"
#include "framework/values/argb.h"

namespace vd {
namespace {

ThemeTextStyle textStyle(uint32_t color, double size) {
    ThemeTextStyle style;
    style.color = color;
    style.fontSize = size;
    return style;
}

}  // namespace

TessarynThemeData TessarynTheme::build(const TessarynPalette& p) {
    // One colour serves as content over primary, secondary and error alike: the deepest background
    // in a dark theme, opaque white in a light one.
    const uint32_t onAccent = p.isDark() ? p.backgroundDeep : 0xFFFFFFFFu;
    TessarynThemeData t;
    t.inkSplash = false;
    t.brightness = p.brightness;
    t.windowBackground = p.background;
    t.canvasBackground = p.background;
    // Filled by position in the order ColorScheme declares its members. Primary comes from
    // TessarynColors rather than p.accent, so equal palettes can give different themes once that
    // accent changes.
    t.colorScheme = {
        p.brightness, TessarynColors::accent(), onAccent, p.lavender, onAccent, p.red, onAccent, p.background,
        p.textPrimary};
    t.appBar = {p.surface, p.textPrimary, 0.0};
    t.icons = {20.0, p.textSecondary};
    t.tooltip = {p.border, 6.0, textStyle(p.textPrimary, 12.0), 500};
    t.divider = {TessarynDesignTokens::dividerColorOf(p), 1.0, 1.0};
    t.bodyLarge = textStyle(p.textPrimary, 14.0);
    t.bodyMedium = textStyle(p.textPrimary, 13.0);
    t.bodySmall = textStyle(p.textMuted, 12.0);
    t.labelSmall = textStyle(TessarynDesignTokens::faintTextOf(p), 11.0);
    t.iconButton = {p.textSecondary, 8.0, 6.0, 32.0};
    t.scrollBar = {4.0, 2.0, argbWithOpacity(p.borderStrong, 0.5)};
    return t;
}

QPalette TessarynThemeData::toQPalette() const {
    QPalette palette;
    const auto set = [&](QPalette::ColorRole role, uint32_t color) {
        // All includes the Disabled group, so the dimmed disabled text has to be set after these
        // calls or it would be overwritten.
        palette.setColor(QPalette::All, role, toQColor(color));
    };
    set(QPalette::Window, windowBackground);
    set(QPalette::Base, colorScheme.surface);
    set(QPalette::AlternateBase, appBar.background);
    set(QPalette::WindowText, colorScheme.onSurface);
    set(QPalette::Text, colorScheme.onSurface);
    set(QPalette::Button, appBar.background);
    // Text buttons read on-surface; icon buttons take their own foreground.
    set(QPalette::ButtonText, colorScheme.onSurface);
    set(QPalette::Highlight, colorScheme.primary);
    set(QPalette::HighlightedText, colorScheme.onPrimary);
    set(QPalette::Link, colorScheme.secondary);
    set(QPalette::ToolTipBase, tooltip.fill);
    set(QPalette::ToolTipText, tooltip.text.color.value_or(colorScheme.onSurface));
    set(QPalette::PlaceholderText, bodySmall.color.value_or(colorScheme.onSurface));
    set(QPalette::Mid, divider.color);
    // Disabled toolkit controls: their text in the on-surface colour at 38 %, as the toolkit's own.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, toQColor(argbWithOpacity(colorScheme.onSurface, 0.38)));
    return palette;
}

}  // namespace vd
