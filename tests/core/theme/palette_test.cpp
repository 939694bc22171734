/*
 * Pins the list of themes, the rules their palettes keep, the stored names of the ids, and what
 * applying a palette does to the process-wide colours and the built widget theme. The list is the
 * common source: menu order is its order, and a lookup by id returns the same entry.
 * TessarynColors keeps the last applied palette for the whole process, so tests that read it apply
 * a theme first.
 */
#include "core/theme/app_theme_option.h"
#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_theme.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vd {
namespace {

TEST(AppThemeOptions, MenuOrderLabelsIconsAndBrightness) {
    struct Expected {
        AppThemeId id;
        const char* label;
        char32_t icon;
        Brightness brightness;
    };
    // Rows are compared by position, so a new theme needs its row at the same place as in the
    // menu. Icons need not be unique: Sepia and Light share one.
    const Expected expected[] = {
        {AppThemeId::dark, "Dark", 0xE330, Brightness::dark},
        {AppThemeId::midnight, "Midnight", 0xE46A, Brightness::dark},
        {AppThemeId::espresso, "Espresso", 0xE18E, Brightness::dark},
        {AppThemeId::classicDark, "Classic Dark", 0xE6C8, Brightness::dark},
        {AppThemeId::carbon, "Carbon", 0xE1D6, Brightness::dark},
        {AppThemeId::indigo, "Indigo", 0xEB42, Brightness::dark},
        {AppThemeId::paleSlate, "Pale Slate", 0xE1AA, Brightness::light},
        {AppThemeId::sepia, "Sepia", 0xE472, Brightness::light},
        {AppThemeId::light, "Light", 0xE472, Brightness::light},
    };
    const auto options = appThemeOptions();
    // Must stop on a mismatch, since the loop runs over options and would read past the end of
    // expected if there were more of them.
    ASSERT_EQ(options.size(), std::size(expected));
    for (std::size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(options[i].id, expected[i].id);
        EXPECT_EQ(options[i].label, expected[i].label);
        EXPECT_EQ(options[i].icon, expected[i].icon);
        EXPECT_EQ(options[i].palette.brightness, expected[i].brightness);
        // Compares addresses: the lookup hands out the list entry itself and not a copy, so
        // references to its palette stay usable.
        EXPECT_EQ(&appThemeOption(expected[i].id), &options[i]);
    }
}

TEST(AppThemeOptions, PalettesAreDistinctAndHoldTheirAccentRules) {
    // Palettes are compared by value, so two identical ones would collapse into one entry and the
    // count after the loop would fall below nine.
    std::unordered_set<TessarynPalette> seen;
    for (const AppThemeOption& option : appThemeOptions()) {
        SCOPED_TRACE(option.label);
        const TessarynPalette& p = option.palette;
        seen.insert(p);
        // Two or three colours, the counts whose default stops are checked further down.
        ASSERT_GE(p.accentGradientColors.size(), 2u);
        ASSERT_LE(p.accentGradientColors.size(), 3u);
        for (uint32_t c : {p.background, p.surface, p.border, p.textPrimary, p.accent})
            EXPECT_EQ(c >> 24, 0xFFu) << "every palette colour is opaque";
        // By default the accent is the first gradient colour, and a new theme falls under that
        // rule. Sepia takes the last one, and Pale Slate has an accent fixed by value.
        if (option.id == AppThemeId::sepia)
            EXPECT_EQ(p.accent, p.accentGradientColors.back());
        else if (option.id == AppThemeId::paleSlate)
            EXPECT_EQ(p.accent, 0xFF3A6BCCu);
        else
            EXPECT_EQ(p.accent, p.accentGradientColors.front());
    }
    EXPECT_EQ(seen.size(), 9u);
    const TessarynPalette& light = appThemeOption(AppThemeId::light).palette;
    EXPECT_EQ(light.textSubtle, light.textMuted);
    const TessarynPalette& classic = appThemeOption(AppThemeId::classicDark).palette;
    EXPECT_EQ(classic.background, 0xFF222B40u);
    EXPECT_EQ(classic.surfaceAlt, 0xFF3B4660u);
    EXPECT_EQ(appThemeOption(AppThemeId::paleSlate).palette.textPrimary, 0xFF212529u);
}

TEST(AppThemeId, NamesRoundTripAndMatchExactly) {
    // Stored preferences hold these names, so each id must come back from its own name.
    for (AppThemeId id : kAllAppThemeIds) EXPECT_EQ(appThemeIdFromName(appThemeIdName(id)), id);
    EXPECT_EQ(appThemeIdName(AppThemeId::classicDark), "classicDark");
    // "Midnight" is the menu label, not the id's name, and the lookup does not fold case.
    EXPECT_FALSE(appThemeIdFromName("Midnight"));
    EXPECT_FALSE(appThemeIdFromName(""));
}

TEST(TessarynColors, ApplyThemePublishesTheAccentAndItsGradient) {
    const TessarynPalette& espresso = appThemeOption(AppThemeId::espresso).palette;
    TessarynColors::applyTheme(espresso);
    EXPECT_EQ(TessarynColors::accent(), 0xFFFF7A5Cu);
    const LinearGradientStyle& gradient = TessarynColors::accentGradient();
    EXPECT_EQ(gradient.colors, (std::vector<uint32_t>{0xFFFF7A5C, 0xFFF59E0B}));
    // Without stops of their own, colours are spread evenly: two give 0 and 1, three give 0, 0.5
    // and 1.
    EXPECT_EQ(gradient.effectiveStops(), (std::vector<double>{0.0, 1.0}));
    const QLinearGradient q = gradient.toQGradient(QRectF(10, 20, 100, 40));
    // The gradient runs left to right at mid-height: x from 10 to 10 + 100 = 110, y at 20 + 40/2 =
    // 40.
    EXPECT_EQ(q.start(), QPointF(10, 40));
    EXPECT_EQ(q.finalStop(), QPointF(110, 40));
    TessarynColors::applyTheme(appThemeOption(AppThemeId::dark).palette);
    EXPECT_EQ(TessarynColors::accentGradient().effectiveStops(), (std::vector<double>{0.0, 0.5, 1.0}));
}

TEST(TessarynTheme, OnAccentColoursFollowBrightness) {
    for (const AppThemeOption& option : appThemeOptions()) {
        SCOPED_TRACE(option.label);
        const TessarynPalette& p = option.palette;
        // Keeps the process-wide colours in step with the palette that build receives.
        TessarynColors::applyTheme(p);
        const TessarynThemeData theme = TessarynTheme::build(p);
        // Text on an accent is the deepest background colour in dark themes and white in light
        // ones.
        const uint32_t onAccent = p.isDark() ? p.backgroundDeep : 0xFFFFFFFFu;
        EXPECT_EQ(theme.colorScheme.onPrimary, onAccent);
        EXPECT_EQ(theme.colorScheme.onSecondary, onAccent);
        EXPECT_EQ(theme.colorScheme.onError, onAccent);
        EXPECT_EQ(theme.colorScheme.primary, p.accent);
        EXPECT_EQ(theme.colorScheme.secondary, p.lavender);
        // Dividers are see-through: 153 is 0.6 x 255 and 204 is 0.8 x 255.
        EXPECT_EQ(theme.divider.color >> 24, p.isDark() ? 153u : 204u);
        // The thumb takes the RGB of borderStrong and replaces its alpha with 0x80, about half.
        EXPECT_EQ(theme.scrollBar.thumb, (p.borderStrong & 0x00FFFFFFu) | 0x80000000u);
        const QPalette q = theme.toQPalette();
        // rgba() includes the alpha, so equality also needs the colour to reach the QPalette fully
        // opaque.
        EXPECT_EQ(q.color(QPalette::Window).rgba(), p.background);
        EXPECT_EQ(q.color(QPalette::Highlight).rgba(), p.accent);
        EXPECT_EQ(q.color(QPalette::HighlightedText).rgba(), onAccent);
    }
}

}  // namespace
}  // namespace vd
