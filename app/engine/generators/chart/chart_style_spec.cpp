/*
 * Turns a JSON object into a chart style and back. Reading goes through small typed readers that
 * each look up one key and fall back when it is absent or of the wrong type, so a partial or
 * malformed map still gives a complete style. Writing builds the full map first, and the short
 * form then drops the keys that equal the defaults. Reading fills those in again, so both
 * directions must agree on key names and defaults.
 */
#include "engine/generators/chart/chart_style_spec.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Indexed by the enum value when writing and searched when reading, so the order must match
// ChartGlyph: "square" stands at 2, as does ChartGlyph::square. The same holds for kLegends and
// ChartLegend.
constexpr std::array<const char*, 5> kGlyphs = {"person", "circle", "square", "star", "heart"};
constexpr std::array<const char*, 4> kLegends = {"off", "top", "bottom", "right"};

// Null when the map is not an object or lacks the key. The pointer goes into `map` and lasts only
// as long as that stays alive and unchanged.
const Json* member(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &*found;
}

double number(const Json& map, const char* key, double fallback, double lo, double hi) {
    const Json* v = member(map, key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    // A finite number out of range is clamped, not refused: a cornerRadius of 3 becomes 1, while
    // the string "3" gives the default. The finite test has to come first, as clamp would hand NaN
    // back unchanged.
    return std::isfinite(d) ? std::clamp(d, lo, hi) : fallback;
}

// Takes a JSON boolean and nothing else; 1 or "true" gives the fallback.
bool flag(const Json& map, const char* key, bool fallback) {
    const Json* v = member(map, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

// Cut to `limit` characters (code points), not bytes.
std::string text(const Json& map, const char* key, size_t limit) {
    const Json* v = member(map, key);
    if (!v || !v->is_string()) return "";
    const QString full = QString::fromStdString(v->get<std::string>());
    // UTF-32 has one element for each code point, so the cut cannot split a surrogate pair or a
    // UTF-8 sequence. It can still part a letter from its combining mark.
    const std::u32string points = full.toStdU32String();
    return points.size() <= limit ? full.toStdString()
                                  : QString::fromStdU32String(points.substr(0, limit)).toStdString();
}

// An exception from the fill parser ends here, so one unreadable fill costs that fill and not the
// whole style.
std::optional<FillStyle> readFill(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    try {
        return FillStyle::fromJson(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

FillStyle fill(const Json& map, const char* key, const FillStyle& fallback) {
    const Json* v = member(map, key);
    return v ? readFill(*v).value_or(fallback) : fallback;
}

// The match is exact and case-sensitive, and the position found is cast to the enum. With
// kLegends, "bottom" is found at 2 and becomes ChartLegend::bottom, while "Bottom" gives the
// fallback.
template <size_t N, typename E>
E named(const Json& map, const char* key, const std::array<const char*, N>& names, E fallback) {
    const Json* v = member(map, key);
    if (!v || !v->is_string()) return fallback;
    for (size_t i = 0; i < N; ++i)
        if (v->get_ref<const std::string&>() == names[i]) return E(i);
    return fallback;
}

// Looks at the first 8 entries and skips unreadable ones without taking later ones instead: ten
// entries with the third unreadable give 7 fills. When none is left the default palette steps in,
// which keeps the palette non-empty for paletteAt.
std::vector<FillStyle> readPalette(const Json& map) {
    const Json* v = member(map, "palette");
    std::vector<FillStyle> fills;
    if (v && v->is_array())
        for (size_t i = 0; i < v->size() && i < 8; ++i)
            if (std::optional<FillStyle> f = readFill((*v)[i])) fills.push_back(std::move(*f));
    return fills.empty() ? ChartStyleSpec::defaultPalette() : fills;
}

}  // namespace

std::vector<FillStyle> ChartStyleSpec::defaultPalette() {
    std::vector<FillStyle> fills;
    for (uint32_t c : {0xFF5B5BD6u, 0xFF2EB5A6u, 0xFFF2A541u, 0xFFE5566Bu, 0xFF4F9EE8u, 0xFF9B7FE0u, 0xFF6CCB70u,
                       0xFFB0B7C3u})
        fills.emplace_back(SolidFill{c});
    return fills;
}

ChartStyleSpec ChartStyleSpec::fromJson(const Json& map) {
    // Supplies the fallbacks for numbers, flags, names and fills, so the defaults are kept in one
    // place, the member initialisers of the struct.
    const ChartStyleSpec d;
    ChartStyleSpec s;
    s.palette = readPalette(map);
    s.track = fill(map, "track", d.track);
    s.cornerRadius = number(map, "cornerRadius", d.cornerRadius, 0, 1);
    s.barGap = number(map, "barGap", d.barGap, 0, 0.9);
    s.groupGap = number(map, "groupGap", d.groupGap, 0, 0.5);
    s.lineWidth = number(map, "lineWidth", d.lineWidth, 0.2, 3);
    s.smooth = flag(map, "smooth", d.smooth);
    s.markers = flag(map, "markers", d.markers);
    s.areaOpacity = number(map, "areaOpacity", d.areaOpacity, 0, 1);
    s.thickness = number(map, "thickness", d.thickness, 0.05, 1);
    s.startAngle = number(map, "startAngle", d.startAngle, -180, 180);
    s.glyph = named(map, "glyph", kGlyphs, d.glyph);
    // The clamp runs on the double before rounding, so the conversion to int cannot overflow: 1e12
    // becomes 100. Halves round away from zero, so 10.5 becomes 11.
    s.glyphCount = int(std::lround(number(map, "glyphCount", d.glyphCount, 1, 100)));
    s.showValues = flag(map, "showValues", d.showValues);
    s.showCategories = flag(map, "showCategories", d.showCategories);
    s.legend = named(map, "legend", kLegends, d.legend);
    s.showGrid = flag(map, "showGrid", d.showGrid);
    s.showAxis = flag(map, "showAxis", d.showAxis);
    s.textScale = number(map, "textScale", d.textScale, 0.5, 2);
    s.valuePrefix = text(map, "valuePrefix", 8);
    s.valueSuffix = text(map, "valueSuffix", 8);
    s.decimals = int(std::lround(number(map, "decimals", d.decimals, 0, 4)));
    s.labelColor = fill(map, "labelColor", d.labelColor);
    s.fontFamily = text(map, "fontFamily", 120);
    s.followTheme = flag(map, "followTheme", d.followTheme);
    return s;
}

// The keys must match those fromJson reads; one spelled differently would be ignored on reading,
// with no error.
Json ChartStyleSpec::toFullJson() const {
    Json fills = Json::array();
    for (const FillStyle& f : palette) fills.push_back(f.toJson());
    return Json{{"palette", std::move(fills)},
                {"track", track.toJson()},
                {"cornerRadius", cornerRadius},
                {"barGap", barGap},
                {"groupGap", groupGap},
                {"lineWidth", lineWidth},
                {"smooth", smooth},
                {"markers", markers},
                {"areaOpacity", areaOpacity},
                {"thickness", thickness},
                {"startAngle", startAngle},
                {"glyph", kGlyphs[size_t(glyph)]},
                {"glyphCount", glyphCount},
                {"showValues", showValues},
                {"showCategories", showCategories},
                {"legend", kLegends[size_t(legend)]},
                {"showGrid", showGrid},
                {"showAxis", showAxis},
                {"textScale", textScale},
                {"valuePrefix", valuePrefix},
                {"valueSuffix", valueSuffix},
                {"decimals", decimals},
                {"labelColor", labelColor.toJson()},
                {"fontFamily", fontFamily},
                {"followTheme", followTheme}};
}

Json ChartStyleSpec::toJson() const {
    // Built on the first call and shared by later ones. Being const, it may be indexed only with
    // keys it holds, which is so because both maps come from toFullJson.
    static const Json defaults = ChartStyleSpec().toFullJson();
    const Json full = toFullJson();
    Json json = Json::object();
    // A style that changes only barGap to 0.5 is written as {"barGap":0.5}, and a default style as
    // an empty object.
    for (const auto& [key, value] : full.items())
        if (value.dump() != defaults[key].dump()) json[key] = value;
    return json;
}

// Made from the full map and not the short one, so a change to a default value changes the
// signature too.
std::string ChartStyleSpec::signature() const { return "chartStyle|" + toFullJson().dump(); }

const FillStyle& ChartStyleSpec::paletteAt(int64_t index) const {
    const auto n = int64_t(palette.size());
    // In C++ % takes the sign of the dividend, so n is added before the second one: with 8 fills,
    // -1 gives (-1 + 8) % 8 = 7, and 9 gives 1. The palette must not be empty, as n is the
    // divisor.
    return palette[size_t(((index % n) + n) % n)];
}

}  // namespace vd
