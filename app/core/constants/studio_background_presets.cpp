/*
 * Holds the table of studio backgrounds and the queries over it. Three small helpers build the
 * linear, radial and sweep gradients, while flat entries use a solid fill directly. The table and
 * the category list are separate and joined only by the category text: byCategory filters the
 * table by that text, and grouped runs it once for each listed category. Both tables are built on
 * first use and shared by reference, while the filtered results are fresh copies.
 */
#include "core/constants/studio_background_presets.h"

#include "framework/values/hash_combine.h"

#include <functional>

#include <numbers>

namespace vd {

// Covers the same three fields as the defaulted equality, so equal presets hash alike; a field
// added to the struct needs adding here too.
size_t StudioBackgroundPreset::hash() const {
    return hashCombine(hashCombine(std::hash<std::string>{}(name), fill.hash()), std::hash<std::string>{}(category));
}
namespace {

// A linear gradient at this angle starts at the middle of the bottom edge and ends at the middle
// of the top edge, so the stop at 0 is the bottom colour. In a 200 x 100 box it runs from (100,
// 100) to (100, 0).
constexpr double kHalfPi = std::numbers::pi / 2;
// Runs from the lower right towards the upper left without reaching the corners: in a 100 x 100
// box from about (85.4, 85.4) to (14.6, 14.6).
constexpr double kQuarterPi = std::numbers::pi / 4;

// Takes the stops by value and moves them on; centre and radius keep the defaults of GradientFill,
// which a linear gradient does not read when painted.
FillStyle linear(double angle, std::vector<GradientStop> stops) {
    return GradientFill{GradientType::linear, std::move(stops), angle};
}

// The angle does not affect how a radial fill is painted, but it still counts in equality, hash
// and JSON, so changing it would make these presets differ from fills saved earlier.
FillStyle radial(std::vector<GradientStop> stops) {
    return GradientFill{GradientType::radial, std::move(stops), kHalfPi};
}

// As with radial, the angle is stored but not used in painting: it does not rotate the sweep,
// which begins on the ray pointing right from the centre.
FillStyle sweep(std::vector<GradientStop> stops) {
    return GradientFill{GradientType::sweep, std::move(stops), kHalfPi};
}

}  // namespace

const std::vector<StudioBackgroundPreset>& StudioBackgroundPresets::all() {
    // Each row is name, fill and category, and the row order is the display order. The category
    // must match an entry of categories() letter for letter, or the preset stays in all() but
    // appears in no group. Gradient stops are listed in ascending order from 0 to 1, which
    // sampling relies on. Each sweep ends on the colour it starts with, because the two ends meet
    // on the same ray and would otherwise show a hard seam.
    static const std::vector<StudioBackgroundPreset> presets = {
        {"Indigo", linear(kHalfPi, {{0xFF6D5BFFu, 0}, {0xFF9C8CFFu, 1}}), "Vibrant"},
        {"Sky", linear(kHalfPi, {{0xFF2193B0u, 0}, {0xFF6DD5EDu, 1}}), "Vibrant"},
        {"Sunset", linear(kHalfPi, {{0xFFFF6B6Bu, 0}, {0xFFFFA07Au, 0.5}, {0xFFFFD700u, 1}}), "Vibrant"},
        {"Mint", linear(kHalfPi, {{0xFF11998Eu, 0}, {0xFF38EF7Du, 1}}), "Vibrant"},
        {"Grape", linear(kHalfPi, {{0xFF8E2DE2u, 0}, {0xFF4A00E0u, 1}}), "Vibrant"},
        {"Coral", linear(kHalfPi, {{0xFFFF512Fu, 0}, {0xFFDD2476u, 1}}), "Vibrant"},
        {"Ocean", linear(kHalfPi, {{0xFF1A2980u, 0}, {0xFF26D0CEu, 1}}), "Vibrant"},
        {"Aurora", linear(kHalfPi, {{0xFF00C9A7u, 0}, {0xFF4D8AF0u, 0.5}, {0xFF845EC2u, 1}}), "Vibrant"},
        {"Flamingo", linear(kHalfPi, {{0xFFF857A6u, 0}, {0xFFFF8C42u, 1}}), "Vibrant"},
        {"Emerald", linear(kHalfPi, {{0xFF064E3Bu, 0}, {0xFF10B981u, 1}}), "Vibrant"},
        {"Crimson", linear(kHalfPi, {{0xFFB31217u, 0}, {0xFFE52D27u, 1}}), "Vibrant"},
        {"Tangerine", linear(kHalfPi, {{0xFFFF8008u, 0}, {0xFFFFC837u, 1}}), "Vibrant"},
        {"Aqua", linear(kHalfPi, {{0xFF13547Au, 0}, {0xFF80D0C7u, 1}}), "Vibrant"},
        {"Citrus", linear(kQuarterPi, {{0xFFF7971Eu, 0}, {0xFFFFD200u, 1}}), "Vibrant"},
        {"Blueberry", linear(kQuarterPi, {{0xFF4776E6u, 0}, {0xFF8E54E9u, 1}}), "Vibrant"},
        {"Watermelon", linear(kQuarterPi, {{0xFFFF5F6Du, 0}, {0xFFFFC371u, 1}}), "Vibrant"},
        {"Neon", linear(kQuarterPi, {{0xFF12C2E9u, 0}, {0xFFC471EDu, 0.5}, {0xFFF64F59u, 1}}), "Vibrant"},
        {"Mango", linear(kQuarterPi, {{0xFFFF512Fu, 0}, {0xFFF09819u, 1}}), "Vibrant"},
        {"Lime", linear(kQuarterPi, {{0xFFA8E063u, 0}, {0xFF56AB2Fu, 1}}), "Vibrant"},
        {"Peach", linear(kHalfPi, {{0xFFFFB4A2u, 0}, {0xFFE5989Bu, 0.5}, {0xFFB5838Du, 1}}), "Pastel"},
        {"Lavender", linear(kHalfPi, {{0xFFA18CD1u, 0}, {0xFFC2A8F5u, 0.5}, {0xFFFBC2EBu, 1}}), "Pastel"},
        {"Rose Gold", linear(kHalfPi, {{0xFFF7C6C7u, 0}, {0xFFE8A0A8u, 0.5}, {0xFFB76E79u, 1}}), "Pastel"},
        {"Cotton Candy", linear(kQuarterPi, {{0xFFFFDEE9u, 0}, {0xFFB5FFFCu, 1}}), "Pastel"},
        {"Morning", linear(kQuarterPi, {{0xFFFDFCFBu, 0}, {0xFFE2D1C3u, 1}}), "Pastel"},
        {"Sea Foam", linear(kHalfPi, {{0xFFC1DFC4u, 0}, {0xFFDEECDDu, 1}}), "Pastel"},
        {"Lilac", linear(kQuarterPi, {{0xFFE0C3FCu, 0}, {0xFF8EC5FCu, 1}}), "Pastel"},
        {"Sorbet", linear(kQuarterPi, {{0xFFFFEEA6u, 0}, {0xFFFFC3A0u, 1}}), "Pastel"},
        {"Powder", linear(kHalfPi, {{0xFFD9E4F5u, 0}, {0xFFF5E3E6u, 1}}), "Pastel"},
        {"Midnight", linear(kHalfPi, {{0xFF0D1B2Au, 0}, {0xFF1B263Bu, 0.5}, {0xFF415A77u, 1}}), "Dark"},
        {"Royal", linear(kHalfPi, {{0xFF141E30u, 0}, {0xFF243B55u, 1}}), "Dark"},
        {"Berry", linear(kHalfPi, {{0xFFC31432u, 0}, {0xFF240B36u, 1}}), "Dark"},
        {"Obsidian", linear(kQuarterPi, {{0xFF0F0C29u, 0}, {0xFF302B63u, 0.5}, {0xFF24243Eu, 1}}), "Dark"},
        {"Charcoal", linear(kQuarterPi, {{0xFF232526u, 0}, {0xFF414345u, 1}}), "Dark"},
        {"Deep Space", linear(kHalfPi, {{0xFF000428u, 0}, {0xFF004E92u, 1}}), "Dark"},
        {"Nightfall", linear(kQuarterPi, {{0xFF1F1C2Cu, 0}, {0xFF928DABu, 1}}), "Dark"},
        {"Carbon", linear(kQuarterPi, {{0xFF16222Au, 0}, {0xFF3A6073u, 1}}), "Dark"},
        {"Eclipse", linear(kQuarterPi, {{0xFF200122u, 0}, {0xFF6F0000u, 1}}), "Dark"},
        {"Steel", linear(kHalfPi, {{0xFF485563u, 0}, {0xFF8FA4B8u, 1}}), "Duotone"},
        {"Cyber", linear(kQuarterPi, {{0xFFFF00CCu, 0}, {0xFF333399u, 1}}), "Duotone"},
        {"Vapor", linear(kQuarterPi, {{0xFF00DBDEu, 0}, {0xFFFC00FFu, 1}}), "Duotone"},
        {"Dusk", linear(kQuarterPi, {{0xFFFC5C7Du, 0}, {0xFF6A82FBu, 1}}), "Duotone"},
        {"Toxic", linear(kQuarterPi, {{0xFFB3FFABu, 0}, {0xFF12FFF7u, 1}}), "Duotone"},
        {"Ember", linear(kQuarterPi, {{0xFFFF416Cu, 0}, {0xFFFF4B2Bu, 1}}), "Duotone"},
        {"Cosmic", radial({{0xFF6A3093u, 0}, {0xFF1F1133u, 1}}), "Radial"},
        {"Sunburst", radial({{0xFFFFE259u, 0}, {0xFFFFA751u, 1}}), "Radial"},
        {"Spotlight", radial({{0xFF3A4B6Bu, 0}, {0xFF12161Fu, 1}}), "Radial"},
        {"Halo", radial({{0xFFFFFFFFu, 0}, {0xFFC9D6FFu, 1}}), "Radial"},
        {"Ember Glow", radial({{0xFFFF9966u, 0}, {0xFF440000u, 1}}), "Radial"},
        {"Deep Well", radial({{0xFF2C5364u, 0}, {0xFF0F2027u, 1}}), "Radial"},
        {"Aurora Ring", radial({{0xFF43CEA2u, 0}, {0xFF185A9Du, 1}}), "Radial"},
        {"Prism",
         sweep({{0xFFFF3B30u, 0},
                {0xFFFFCC00u, 0.17},
                {0xFF34C759u, 0.34},
                {0xFF00C7BEu, 0.5},
                {0xFF007AFFu, 0.67},
                {0xFFAF52DEu, 0.84},
                {0xFFFF3B30u, 1}}),
         "Sweep"},
        {"Chroma", sweep({{0xFFFF0080u, 0}, {0xFF7928CAu, 0.33}, {0xFF0070F3u, 0.66}, {0xFFFF0080u, 1}}), "Sweep"},
        {"Solar", sweep({{0xFFF79533u, 0}, {0xFFF37055u, 0.33}, {0xFFEF4E7Bu, 0.66}, {0xFFF79533u, 1}}), "Sweep"},
        {"Chrome",
         sweep({{0xFFE8EDF2u, 0}, {0xFF8E9AABu, 0.25}, {0xFFF3F6FAu, 0.5}, {0xFF7C879Bu, 0.75}, {0xFFE8EDF2u, 1}}),
         "Sweep"},
        {"Snow", SolidFill{0xFFF5F6F8u}, "Flat"},
        {"Cream", SolidFill{0xFFFFF8F0u}, "Flat"},
        {"Sand", SolidFill{0xFFF0E6D6u}, "Flat"},
        {"Blush", SolidFill{0xFFFFE3ECu}, "Flat"},
        {"Sage", SolidFill{0xFFD8E2DCu}, "Flat"},
        {"Slate", SolidFill{0xFF1E2330u}, "Flat"},
        {"Graphite", SolidFill{0xFF2B2D33u}, "Flat"},
        {"Ink", SolidFill{0xFF0B0B10u}, "Flat"},
    };
    return presets;
}

const std::vector<std::string>& StudioBackgroundPresets::categories() {
    // Sets the order of the groups. A new category in the table has to be added here as well
    // before grouped() can return it.
    static const std::vector<std::string> names = {"Vibrant", "Pastel", "Dark", "Duotone", "Radial", "Sweep", "Flat"};
    return names;
}

std::vector<StudioBackgroundPreset> StudioBackgroundPresets::byCategory(std::string_view category) {
    std::vector<StudioBackgroundPreset> presets;
    for (const StudioBackgroundPreset& preset : all()) {
        // The match is exact and case-sensitive, so "vibrant" finds nothing. Matches are copied,
        // so the caller can change the result without touching the shared table.
        if (preset.category == category) presets.push_back(preset);
    }
    return presets;
}

std::vector<std::pair<std::string, std::vector<StudioBackgroundPreset>>> StudioBackgroundPresets::grouped() {
    std::vector<std::pair<std::string, std::vector<StudioBackgroundPreset>>> groups;
    // Scans the whole table once per category and builds new copies on every call, so a caller
    // that needs the groups repeatedly does better to keep the result.
    for (const std::string& category : categories()) {
        std::vector<StudioBackgroundPreset> presets = byCategory(category);
        // The emptiness test comes before the move, which hands the copied presets to the group
        // without copying them again.
        if (!presets.empty()) groups.emplace_back(category, std::move(presets));
    }
    return groups;
}

}  // namespace vd
