// How a chart looks: palette, track, geometry ratios, text and legend settings. Read with
// defaults and clamps that never fail; written as the keys that differ from the default style.
#pragma once

#include "framework/values/json.h"
#include "core/fill/fill_style.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vd {

enum class ChartGlyph : uint8_t { person, circle, square, star, heart };
enum class ChartLegend : uint8_t { off, top, bottom, right };

struct ChartStyleSpec {
    std::vector<FillStyle> palette = defaultPalette();  // never empty
    FillStyle track = FillStyle(SolidFill{0x26808080u});
    double cornerRadius = 0.25;
    double barGap = 0.3;
    double groupGap = 0.08;
    double lineWidth = 0.8;
    bool smooth = true;
    bool markers = true;
    double areaOpacity = 0.35;
    double thickness = 0.35;
    double startAngle = 0;  // degrees, 0 straight up
    ChartGlyph glyph = ChartGlyph::person;
    int glyphCount = 10;
    bool showValues = true;
    bool showCategories = true;
    ChartLegend legend = ChartLegend::bottom;
    bool showGrid = true;
    bool showAxis = false;
    double textScale = 1.0;
    std::string valuePrefix;
    std::string valueSuffix;
    int decimals = 0;
    FillStyle labelColor = FillStyle(SolidFill{0xFF5A6070u});
    std::string fontFamily;  // empty: the default font
    bool followTheme = true;  // stored and signed; drawing does not use it

    static std::vector<FillStyle> defaultPalette();
    static ChartStyleSpec fromJson(const Json& map);
    Json toFullJson() const;
    Json toJson() const;
    std::string signature() const;
    // The entry at the index modulo the palette's length, never negative.
    const FillStyle& paletteAt(int64_t index) const;

    bool operator==(const ChartStyleSpec&) const = default;
};

}  // namespace vd
