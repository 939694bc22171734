/*
 * Implements one style run as a value: a range plus properties that are each optional, where unset
 * means that the base style applies. Copies with another range or fewer properties build a new
 * run, and comparison, hash, text and JSON each go through the same set of properties. A new
 * property therefore has to be added to each of them, or it gets lost on a cut or a save. Reading
 * is lenient about odd values but throws when a value has the wrong JSON type.
 */
#include "layers/text_runs/text_style_run.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// Mixing in a 1 keeps a set value apart from an unset one even when its own hash is 0.
template <typename T, typename H>
size_t hashOptional(const std::optional<T>& value, H hasher) {
    return value ? hashCombine(1, hasher(*value)) : 0;
}

// A key with a null value counts as missing. The pointer leads into the given JSON and is valid
// just as long as that is.
const Json* member(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

[[noreturn]] void typeError(const char* key, const char* expected) {
    throw std::invalid_argument(std::string("run \"") + key + "\" must be " + expected);
}

// A number truncated towards zero, kept inside a range where the cast is defined.
std::optional<int64_t> truncatedAt(const Json& map, const char* key) {
    const Json* value = member(map, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) typeError(key, "a number");
    // A number without a finite value counts as 0; -2.7 becomes -2.
    const double number = finiteNumber(*value).value_or(0.0);
    return static_cast<int64_t>(std::trunc(std::clamp(number, -9.0e15, 9.0e15)));
}

std::optional<double> numberAt(const Json& map, const char* key) {
    const Json* value = member(map, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) typeError(key, "a number");
    // Here a number without a finite value leaves the property unset, unlike the 0 in truncatedAt.
    return finiteNumber(*value);
}

std::optional<bool> boolAt(const Json& map, const char* key) {
    const Json* value = member(map, key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) typeError(key, "a bool");
    return value->get<bool>();
}

// Shortest round-trip text, with ".0" on whole numbers.
std::string numberText(double value) {
    // Negative zero equals 0.0, so both are written as "0.0".
    return Json(value == 0.0 ? 0.0 : value).dump();
}

}  // namespace

// The one flat colour that stands for the fill: a solid's own, or a gradient's first stop. No fill
// and a gradient without stops both give none.
std::optional<uint32_t> TextStyleRun::color() const {
    if (!fill) return std::nullopt;
    if (const SolidFill* solid = fill->solid()) return solid->color;
    const GradientFill* gradient = fill->gradient();
    if (gradient->stops.empty()) return std::nullopt;
    return gradient->stops.front().color;
}

// Tests whether a property is set, not its value: underline set to false counts, since it switches
// off an underline of the base.
bool TextStyleRun::hasAnyProperty() const {
    return fontFamily || fontSize || fontWeight || fontStyle || fill || letterSpacing || underline || lineThrough;
}

// Leaves the range out, so that neighbouring runs can be compared for merging.
bool TextStyleRun::sameStyleAs(const TextStyleRun& other) const {
    return fontFamily == other.fontFamily && fontSize == other.fontSize && fontWeight == other.fontWeight &&
           fontStyle == other.fontStyle && fill == other.fill && letterSpacing == other.letterSpacing &&
           underline == other.underline && lineThrough == other.lineThrough;
}

// The values are matched to the members by position, so the order must follow the declaration;
// swapping two of the same type, such as underline and lineThrough, would compile without a
// complaint.
TextStyleRun TextStyleRun::withRange(qsizetype start, qsizetype end) const {
    return TextStyleRun{start,     end,  fontFamily,    fontSize,  fontWeight,
                        fontStyle, fill, letterSpacing, underline, lineThrough};
}

// The result may have no property left; clearRunProperties drops such runs.
TextStyleRun TextStyleRun::without(const TextRunProperties& properties) const {
    const auto keeps = [&](TextRunProperty property) { return properties.count(property) == 0; };
    return TextStyleRun{s,
                        e,
                        keeps(TextRunProperty::fontFamily) ? fontFamily : std::nullopt,
                        keeps(TextRunProperty::fontSize) ? fontSize : std::nullopt,
                        keeps(TextRunProperty::fontWeight) ? fontWeight : std::nullopt,
                        keeps(TextRunProperty::fontStyle) ? fontStyle : std::nullopt,
                        keeps(TextRunProperty::fill) ? fill : std::nullopt,
                        keeps(TextRunProperty::letterSpacing) ? letterSpacing : std::nullopt,
                        keeps(TextRunProperty::underline) ? underline : std::nullopt,
                        keeps(TextRunProperty::lineThrough) ? lineThrough : std::nullopt};
}

bool TextStyleRun::operator==(const TextStyleRun& other) const {
    return s == other.s && e == other.e && sameStyleAs(other);
}

// Covers the same members as operator==, so equal runs have equal hashes.
size_t TextStyleRun::hash() const {
    size_t seed = hashCombine(std::hash<qsizetype>{}(s), std::hash<qsizetype>{}(e));
    seed = hashCombine(seed, hashOptional(fontFamily, std::hash<std::string>{}));
    seed = hashCombine(seed, hashOptional(fontSize, hashDouble));
    seed = hashCombine(seed, hashOptional(fontWeight, [](QFont::Weight w) { return static_cast<size_t>(w); }));
    seed = hashCombine(seed, hashOptional(fontStyle, [](QFont::Style st) { return static_cast<size_t>(st); }));
    seed = hashCombine(seed, hashOptional(fill, [](const FillStyle& f) { return f.hash(); }));
    seed = hashCombine(seed, hashOptional(letterSpacing, hashDouble));
    seed = hashCombine(seed, hashOptional(underline, std::hash<bool>{}));
    return hashCombine(seed, hashOptional(lineThrough, std::hash<bool>{}));
}

// Gives, for example, "TextStyleRun(0..5, weight: 700, underline)". A decoration set to false does
// not appear, so two different runs can read the same.
std::string TextStyleRun::toString() const {
    std::vector<std::string> parts;
    if (fontFamily) parts.push_back("family: " + *fontFamily);
    if (fontSize) parts.push_back("size: " + numberText(*fontSize));
    if (fontWeight) parts.push_back("weight: " + std::to_string(static_cast<int>(*fontWeight)));
    if (fontStyle) parts.push_back(std::string("style: ") + (*fontStyle == QFont::StyleItalic ? "italic" : "normal"));
    if (fill) {
        if (fill->isGradient()) {
            parts.emplace_back("fill: gradient");
        } else {
            char hex[16];
            // Leading zeros are not written: 0x00ff0000 appears as "ff0000". Eight digits and the
            // terminator fit the buffer.
            std::snprintf(hex, sizeof hex, "%x", fill->solid()->color);
            parts.push_back(std::string("fill: ") + hex);
        }
    }
    if (letterSpacing) parts.push_back("tracking: " + numberText(*letterSpacing));
    if (underline.value_or(false)) parts.emplace_back("underline");
    if (lineThrough.value_or(false)) parts.emplace_back("lineThrough");
    std::string text = "TextStyleRun(" + std::to_string(s) + ".." + std::to_string(e);
    for (const std::string& part : parts) text += ", " + part;
    return text + ")";
}

// Unset properties get no key, which fromJson reads back as unset.
Json TextStyleRun::toJson() const {
    Json json = Json::object();
    json["s"] = s;
    json["e"] = e;
    if (fontFamily) json["fontFamily"] = *fontFamily;
    if (fontSize) json["fontSize"] = jsonDouble(*fontSize);
    if (fontWeight) json["fontWeight"] = static_cast<int>(*fontWeight);
    // Any style other than italic is written as 0 and so comes back as normal.
    if (fontStyle) json["fontStyle"] = *fontStyle == QFont::StyleItalic ? 1 : 0;
    if (fill) {
        json["fill"] = Json(fill->toJson());
        // The flat colour is what fromJson falls back on when it cannot read the fill. A gradient
        // without stops has none, so the key is left out.
        if (const std::optional<uint32_t> flat = color()) json["color"] = *flat;
    }
    if (letterSpacing) json["letterSpacing"] = jsonDouble(*letterSpacing);
    if (underline) json["underline"] = *underline;
    if (lineThrough) json["lineThrough"] = *lineThrough;
    return json;
}

// Returns none when the range is missing and throws on a wrong type. The range itself is not
// checked, so it may be empty, reversed or outside the text; normalizeRuns clamps or drops such
// runs.
std::optional<TextStyleRun> TextStyleRun::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<int64_t> s = truncatedAt(json, "s");
    const std::optional<int64_t> e = truncatedAt(json, "e");
    if (!s || !e) return std::nullopt;
    TextStyleRun run{.s = static_cast<qsizetype>(*s), .e = static_cast<qsizetype>(*e)};
    // Just the hundreds from 100 to 900 are accepted: 700 stays, while 650 and 1000 become 400.
    if (const std::optional<int64_t> weight = truncatedAt(json, "fontWeight"))
        run.fontWeight =
            static_cast<QFont::Weight>(*weight >= 100 && *weight <= 900 && *weight % 100 == 0 ? *weight : 400);
    // Numbers are clamped, so 5 reads as italic and -3 as normal.
    if (const std::optional<int64_t> style = truncatedAt(json, "fontStyle"))
        run.fontStyle = std::clamp<int64_t>(*style, 0, 1) == 1 ? QFont::StyleItalic : QFont::StyleNormal;
    // Read before the fill and regardless of it, so a colour of the wrong type throws even beside
    // a good fill.
    const std::optional<int64_t> flat = truncatedAt(json, "color");
    // A fill that is not an object is passed over without an error, and the flat colour applies.
    if (const Json* fill = member(json, "fill"); fill && fill->is_object()) {
        try {
            run.fill.emplace(FillStyle::fromJson(*fill));
        } catch (const std::exception&) {
            // An unreadable fill keeps the run's flat colour, which the writer stores beside it.
        }
    }
    // The two casts keep the low 32 bits, so -1 becomes 0xffffffff. A colour with a high alpha,
    // such as 0xff000000, does not fit a signed 32-bit number, which is why the value is read as
    // 64 bits.
    if (!run.fill && flat) run.fill.emplace(SolidFill{static_cast<uint32_t>(static_cast<uint64_t>(*flat))});
    if (const Json* family = member(json, "fontFamily")) {
        if (!family->is_string()) typeError("fontFamily", "a string");
        run.fontFamily = family->get<std::string>();
    }
    run.fontSize = numberAt(json, "fontSize");
    run.letterSpacing = numberAt(json, "letterSpacing");
    run.underline = boolAt(json, "underline");
    run.lineThrough = boolAt(json, "lineThrough");
    return run;
}

}  // namespace vd
