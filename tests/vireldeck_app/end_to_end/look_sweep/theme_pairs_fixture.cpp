#include "vireldeck_app/end_to_end/look_sweep/theme_pairs_fixture.h"

#include "core/theme/app_theme_option.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vd::test {
namespace {

struct ThemePair {
    const char* name;  // short, for the contrast rows
    QString ink;       // a token, with "@alpha" when drawn see-through
    QStringList onto;  // the tokens it may be drawn on; empty: any, for the widget kind below
    const char* widgetKind = nullptr;  // only texts of this kind of widget, when set
    const char* definedBy = "";
};

// Listed with the tokens the theme gives them. Captions, card headers, units and the close cross
// are no pair: they read in every theme (faintTextOf).
const std::vector<ThemePair>& themePairs() {
    static const std::vector<ThemePair> pairs{
        {"white on the accent", "white", {"accent"}, nullptr,
         "accent pill, selected toolbar button, highlighted menu row, selected segment, toggle on and "
         "selected tab: white on the accent"},
        {"call-to-action label", "white", {}, "vd::TessarynCtaButton",
         "the call-to-action's label is white on the accent gradient"},
        {"on-primary on the accent", "backgroundDeep", {"accent"}, nullptr,
         "the toolkit's on-primary colour on the accent"},
        {"disabled menu row", "textMuted@0.50", {"surface"}, "QMenu", "a disabled menu row is textMuted at 50 %"},
        {"accent link on a tile", "accent", {}, "vd::ShowcaseEnvironmentTile",
         "\"Browse the library\" in the accent colour"},
    };
    return pairs;
}

const TessarynPalette* paletteOf(const QString& theme) {
    for (const AppThemeOption& option : appThemeOptions())
        if (QString::fromUtf8(option.label.data(), int(option.label.size())) == theme) return &option.palette;
    return nullptr;
}

std::vector<std::pair<QString, uint32_t>> tokens(const TessarynPalette& p) {
    // White and black first, and textMuted before the textSubtle some palettes give the same value:
    // a colour is named by the first token that has it.
    return {{"white", 0xFFFFFFFFu}, {"black", 0xFF000000u}, {"textMuted", p.textMuted},
            {"backgroundDeep", p.backgroundDeep}, {"backgroundRaised", p.backgroundRaised}, {"background", p.background},
            {"surface", p.surface}, {"border", p.border}, {"borderStrong", p.borderStrong},
            {"textFaint", p.textFaint}, {"textDisabled", p.textDisabled}, {"textSubtle", p.textSubtle},
            {"textSecondary", p.textSecondary}, {"textPrimary", p.textPrimary},
            {"red", p.red}, {"green", p.green}, {"blue", p.blue}, {"lavender", p.lavender},
            {"surfaceAlt", p.surfaceAlt}, {"accent", p.accent}};
}

int channelGap(const QColor& a, QRgb b) {
    return std::max({std::abs(a.red() - qRed(b)), std::abs(a.green() - qGreen(b)), std::abs(a.blue() - qBlue(b))});
}

}  // namespace

QString tokenOf(const QString& theme, const QColor& colour) {
    const TessarynPalette* palette = paletteOf(theme);
    if (!palette) return colour.name();
    for (const auto& [name, argb] : tokens(*palette))
        if (channelGap(colour, argb) <= 3)
            return colour.alpha() >= 250 ? name : name + QStringLiteral("@%1").arg(colour.alphaF(), 0, 'f', 2);
    return colour.name();
}

std::optional<ThemePairMatch> themePairOf(const QString& theme, const DrawnText& text, const TextContrast& contrast) {
    const QString ink = tokenOf(theme, text.ink);
    const QString onto = tokenOf(theme, contrast.background);
    for (const ThemePair& pair : themePairs()) {
        if (pair.ink != ink || (!pair.onto.isEmpty() && !pair.onto.contains(onto))) continue;
        if (pair.widgetKind && !(text.widget && text.widget->inherits(pair.widgetKind))) continue;
        return ThemePairMatch{QString::fromLatin1(pair.name), QString::fromLatin1(pair.definedBy)};
    }
    return std::nullopt;
}

}  // namespace vd::test
