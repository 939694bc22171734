/*
 * Builds the nine palettes and finds a theme's entry by its id. Each palette is a literal with the
 * theme's own colours, passed through withHues, which adds the hue set that fits its brightness.
 * The option table then ties ids, labels and icons to the palettes by reference, so the palettes
 * have to outlive the table. They are filled while the program starts, so lookups belong after
 * static initialisation. From then on the data is constant, and both lookups hand out views of
 * this one table.
 */
#include "core/theme/app_theme_option.h"

#include <array>

namespace vd {
namespace {

// The nine hues follow the brightness alone: pastels on the dark themes, deeper tones on the
// light ones.
struct ThemeHues {
    // The two hue tables below fill these members by position. All nine share one type, so
    // reordering them would still compile but give the themes the wrong hues.
    uint32_t red;
    uint32_t peach;
    uint32_t yellow;
    uint32_t green;
    uint32_t teal;
    uint32_t blue;
    uint32_t mauve;
    uint32_t lavender;
    uint32_t pink;
};

constexpr ThemeHues kDarkThemeHues{0xFFF38BA8, 0xFFFAB387, 0xFFF9E2AF, 0xFFA6E3A1, 0xFF94E2D5,
                                   0xFF89B4FA, 0xFFCBA6F7, 0xFFB4BEFE, 0xFFF5C2E7};
constexpr ThemeHues kLightThemeHues{0xFFD14668, 0xFFD97735, 0xFFB8870A, 0xFF3E9B3A, 0xFF3DA89A,
                                    0xFF3F7DD8, 0xFF9C5FE0, 0xFF5C6BD9, 0xFFD85FB4};

// Takes the palette by value, so a literal can be passed in, completed and returned. The nine hues
// are overwritten whatever the literal holds, so a hue written in a palette below would have no
// effect.
TessarynPalette withHues(TessarynPalette palette) {
    // The literal has to set brightness, as it alone picks the set: Midnight is dark and gets red
    // 0xFFF38BA8, Sepia is light and gets 0xFFD14668.
    const ThemeHues& hues = palette.isDark() ? kDarkThemeHues : kLightThemeHues;
    palette.red = hues.red;
    palette.peach = hues.peach;
    palette.yellow = hues.yellow;
    palette.green = hues.green;
    palette.teal = hues.teal;
    palette.blue = hues.blue;
    palette.mauve = hues.mauve;
    palette.lavender = hues.lavender;
    palette.pink = hues.pink;
    return palette;
}

// Designated initialisers must keep the member order of TessarynPalette. surfaceAlt repeats
// surface and surfaceAltDeep repeats backgroundRaised, as in Midnight and Espresso, so changing
// one colour of a pair separates the two.
const TessarynPalette kDarkPalette = withHues({
    .brightness = Brightness::dark,
    .backgroundDeep = 0xFF0B0B10,
    .backgroundRaised = 0xFF121217,
    .background = 0xFF0F0F14,
    .surface = 0xFF1A1A21,
    .border = 0xFF24242D,
    .borderStrong = 0xFF2F2F3A,
    .textFaint = 0xFF3A3A45,
    .textDisabled = 0xFF55555F,
    .textSubtle = 0xFF6E6E78,
    .textMuted = 0xFF8A8A95,
    .textSecondary = 0xFFB4B4BE,
    .textPrimary = 0xFFF2F2F5,
    .surfaceAlt = 0xFF1A1A21,
    .surfaceAltDeep = 0xFF121217,
    .accent = 0xFF8B5CF6,
    .accentGradientColors = {0xFF8B5CF6, 0xFFEC4899, 0xFFF59E0B},
});

const TessarynPalette kMidnightPalette = withHues({
    .brightness = Brightness::dark,
    .backgroundDeep = 0xFF0A0E1A,
    .backgroundRaised = 0xFF0F1524,
    .background = 0xFF0C1120,
    .surface = 0xFF161D33,
    .border = 0xFF202A45,
    .borderStrong = 0xFF2C3858,
    .textFaint = 0xFF3C496B,
    .textDisabled = 0xFF55648A,
    .textSubtle = 0xFF6E7FA8,
    .textMuted = 0xFF8A98BC,
    .textSecondary = 0xFFB6C2DE,
    .textPrimary = 0xFFEEF2FB,
    .surfaceAlt = 0xFF161D33,
    .surfaceAltDeep = 0xFF0F1524,
    .accent = 0xFF6C8CFF,
    .accentGradientColors = {0xFF6C8CFF, 0xFF8B5CF6, 0xFFC56BFF},
});

// Here background is darker than backgroundDeep, the reverse of Dark and Midnight, so the member
// names promise no fixed order of lightness.
const TessarynPalette kEspressoPalette = withHues({
    .brightness = Brightness::dark,
    .backgroundDeep = 0xFF14100D,
    .backgroundRaised = 0xFF1B1612,
    .background = 0xFF100C09,
    .surface = 0xFF241D17,
    .border = 0xFF322820,
    .borderStrong = 0xFF43362B,
    .textFaint = 0xFF564536,
    .textDisabled = 0xFF6E5A47,
    .textSubtle = 0xFF897059,
    .textMuted = 0xFFA8927B,
    .textSecondary = 0xFFCFBEA8,
    .textPrimary = 0xFFF3ECE2,
    .surfaceAlt = 0xFF241D17,
    .surfaceAltDeep = 0xFF1B1612,
    .accent = 0xFFFF7A5C,
    .accentGradientColors = {0xFFFF7A5C, 0xFFF59E0B},
});

// The theme shown when no name is stored or the stored one is unknown. surfaceAlt repeats border
// and surfaceAltDeep repeats surface, so both are lighter than backgroundRaised.
const TessarynPalette kClassicDarkPalette = withHues({
    .brightness = Brightness::dark,
    .backgroundDeep = 0xFF161C28,
    .backgroundRaised = 0xFF1E2538,
    .background = 0xFF222B40,
    .surface = 0xFF2D3850,
    .border = 0xFF3B4660,
    .borderStrong = 0xFF4D5874,
    .textFaint = 0xFF6B7589,
    .textDisabled = 0xFF7F8AA0,
    .textSubtle = 0xFF9399B2,
    .textMuted = 0xFF9AA3B8,
    .textSecondary = 0xFFC0C7D6,
    .textPrimary = 0xFFE4E9F2,
    .surfaceAlt = 0xFF3B4660,
    .surfaceAltDeep = 0xFF2D3850,
    .accent = 0xFF6366F1,
    .accentGradientColors = {0xFF6366F1, 0xFF8B5CF6, 0xFFEC4899},
});

const TessarynPalette kCarbonPalette = withHues({
    .brightness = Brightness::dark,
    .backgroundDeep = 0xFF212529,
    .backgroundRaised = 0xFF282D32,
    .background = 0xFF272B30,
    .surface = 0xFF343A40,
    .border = 0xFF42484E,
    .borderStrong = 0xFF495057,
    .textFaint = 0xFF5A6169,
    .textDisabled = 0xFF6C757D,
    .textSubtle = 0xFF868E96,
    .textMuted = 0xFFADB5BD,
    .textSecondary = 0xFFCED4DA,
    .textPrimary = 0xFFF1F3F5,
    .surfaceAlt = 0xFF343A40,
    .surfaceAltDeep = 0xFF272B30,
    .accent = 0xFF5B8DEF,
    .accentGradientColors = {0xFF5B8DEF, 0xFF6366F1},
});

// surfaceAlt repeats background here, which makes it darker than surface rather than equal to it.
const TessarynPalette kIndigoPalette = withHues({
    .brightness = Brightness::dark,
    .backgroundDeep = 0xFF292E3D,
    .backgroundRaised = 0xFF303545,
    .background = 0xFF373C4E,
    .surface = 0xFF42485C,
    .border = 0xFF50566D,
    .borderStrong = 0xFF606780,
    .textFaint = 0xFF757C95,
    .textDisabled = 0xFF8D92A5,
    .textSubtle = 0xFFA4A8B6,
    .textMuted = 0xFFBEC0CB,
    .textSecondary = 0xFFD6D7E1,
    .textPrimary = 0xFFF2F3F8,
    .surfaceAlt = 0xFF373C4E,
    .surfaceAltDeep = 0xFF303545,
    .accent = 0xFF6F5FED,
    .accentGradientColors = {0xFF6F5FED, 0xFF9654E8},
});

// On the three light themes backgroundDeep is the lightest of the backgrounds and text darkens
// from textFaint to textPrimary, so code choosing a background by depth has to ask isDark first.
// The accent is not a gradient colour here but lies between the two.
const TessarynPalette kPaleSlatePalette = withHues({
    .brightness = Brightness::light,
    .backgroundDeep = 0xFFE9ECEF,
    .backgroundRaised = 0xFFB8BFC6,
    .background = 0xFFADB5BD,
    .surface = 0xFFA3ABB4,
    .border = 0xFF959DA6,
    .borderStrong = 0xFF868E96,
    .textFaint = 0xFF6C757D,
    .textDisabled = 0xFF5C646C,
    .textSubtle = 0xFF495057,
    .textMuted = 0xFF3A4047,
    .textSecondary = 0xFF2B3035,
    .textPrimary = 0xFF212529,
    .surfaceAlt = 0xFFDEE2E6,
    .surfaceAltDeep = 0xFFCED4DA,
    .accent = 0xFF3A6BCC,
    .accentGradientColors = {0xFF4F80DB, 0xFF3462C2},
});

// textSubtle and textMuted are one colour here and in Light, so colour alone does not separate
// those two levels on these themes.
const TessarynPalette kSepiaPalette = withHues({
    .brightness = Brightness::light,
    .backgroundDeep = 0xFFFFFBF4,
    .backgroundRaised = 0xFFF5EFE3,
    .background = 0xFFF0E8D8,
    .surface = 0xFFE9DFC9,
    .border = 0xFFDECFB0,
    .borderStrong = 0xFFC9B894,
    .textFaint = 0xFFA89878,
    .textDisabled = 0xFF8A7B5E,
    .textSubtle = 0xFF6B5E45,
    .textMuted = 0xFF6B5E45,
    .textSecondary = 0xFF4A4031,
    .textPrimary = 0xFF2B2418,
    .surfaceAlt = 0xFFEDE3CF,
    .surfaceAltDeep = 0xFFDDD0B4,
    .accent = 0xFFC2683C,
    .accentGradientColors = {0xFFE08A4F, 0xFFC2683C},
});

const TessarynPalette kLightPalette = withHues({
    .brightness = Brightness::light,
    .backgroundDeep = 0xFFFFFFFF,
    .backgroundRaised = 0xFFF6F7F9,
    .background = 0xFFECEDF1,
    .surface = 0xFFE3E5EA,
    .border = 0xFFD3D6DE,
    .borderStrong = 0xFFB8BCC7,
    .textFaint = 0xFF8D95A6,
    .textDisabled = 0xFF7B8294,
    .textSubtle = 0xFF5A6376,
    .textMuted = 0xFF5A6376,
    .textSecondary = 0xFF3A4254,
    .textPrimary = 0xFF1A1F2E,
    .surfaceAlt = 0xFFE8E8EB,
    .surfaceAltDeep = 0xFFD4D4D9,
    .accent = 0xFF8B5CF6,
    .accentGradientColors = {0xFF8B5CF6, 0xFFEC4899, 0xFFF59E0B},
});

// Dark has to stay first, because appThemeOption falls back to the front entry. The size is part
// of the type: a tenth entry needs a new count, and a missing one does not compile since its
// palette reference would be unbound.
const std::array<AppThemeOption, 9> kOptions = {{
    {AppThemeId::dark, "Dark", 0xE330, kDarkPalette},
    {AppThemeId::midnight, "Midnight", 0xE46A, kMidnightPalette},
    {AppThemeId::espresso, "Espresso", 0xE18E, kEspressoPalette},
    {AppThemeId::classicDark, "Classic Dark", 0xE6C8, kClassicDarkPalette},
    {AppThemeId::carbon, "Carbon", 0xE1D6, kCarbonPalette},
    {AppThemeId::indigo, "Indigo", 0xEB42, kIndigoPalette},
    {AppThemeId::paleSlate, "Pale Slate", 0xE1AA, kPaleSlatePalette},
    {AppThemeId::sepia, "Sepia", 0xE472, kSepiaPalette},
    {AppThemeId::light, "Light", 0xE472, kLightPalette},
}};

}  // namespace

// A view of the static table, not a copy, so it and the palettes behind it stay valid while the
// program runs.
std::span<const AppThemeOption> appThemeOptions() {
    return kOptions;
}

const AppThemeOption& appThemeOption(AppThemeId id) {
    for (const AppThemeOption& option : kOptions)
        if (option.id == id) return option;
    // Reached when an id has no entry, for instance one newly added to AppThemeId. This fallback
    // is Dark, whereas an unknown stored name becomes Classic Dark.
    return kOptions.front();
}

}  // namespace vd
