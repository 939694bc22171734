/*
 * Converts text styles between JSON and a typed preset, keeping fill, stroke, shadow, effects,
 * material and warp as stored JSON that toJson writes back unchanged. fromJson reads the fill,
 * stroke and effects first, because together they decide whether the style is refused for having
 * an empty silhouette. Other members that are missing or of the wrong kind are left unset or get a
 * default. toJson writes the optional members that are set, and leaves out values that reading
 * restores.
 */
#include "services/catalog/text_style_preset.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

// Stands for a missing sample when reading and is left out when writing, so it must equal the
// default of sampleText in the struct.
constexpr const char* kDefaultSample = "Aa";

// Keeps a member when it is a JSON object; a number, string or array counts as absent and doesn't
// refuse the style.
std::optional<StoredJson> styleObject(const Json& object, const char* key) {
    const Json& member = catalogMember(object, key);
    if (!member.is_object()) return std::nullopt;
    return StoredJson(member);
}

// An integer colour's bits 24 to 31, or a catalog colour's alpha; 255 when unreadable.
int alphaOf(const Json& color) {
    // The mask drops the sign bits that the shift brings in, so a colour stored as a negative
    // 32-bit number reads the same as its unsigned form: 0x80FF0000 gives 128 either way.
    if (color.is_number_integer() || color.is_number_unsigned())
        return static_cast<int>((color.get<int64_t>() >> 24) & 0xFF);
    const std::optional<uint32_t> parsed = catalogColor(color);
    return parsed ? static_cast<int>(*parsed >> 24) : 255;
}

// True when nothing of the fill would show: each gradient stop, or else the single colour, has
// alpha 0. An absent fill is not transparent here, and an unreadable colour counts as opaque
// through alphaOf, so doubtful input doesn't get a style refused.
bool isFullyTransparent(const std::optional<StoredJson>& fill) {
    if (!fill) return false;
    const Json& value = fill->value();
    if (catalogMember(value, "type") == Json("gradient")) {
        const std::vector<const Json*> stops = catalogMapList(catalogMember(value, "stops"));
        // The check for emptiness is needed because all_of is true for an empty range, which would
        // make a gradient without stops count as transparent.
        return !stops.empty() && std::all_of(stops.begin(), stops.end(), [](const Json* stop) {
            return alphaOf(catalogMember(*stop, "color")) == 0;
        });
    }
    return alphaOf(catalogMember(value, "color")) == 0;
}

bool drawsNoStroke(const std::optional<StoredJson>& stroke) {
    // Written as a negated comparison so that a missing, zero, negative or NaN width all count as
    // no stroke. The stroke's colour isn't looked at.
    return !stroke || !(catalogDouble(catalogMember(stroke->value(), "width")).value_or(0) > 0);
}

void logEmptySilhouette(const std::string& id, size_t effectCount) {
    logDebug("Design catalog", "text style \"" + id +
                                   "\" has a fully transparent fill and no layer stroke, so its silhouette is empty "
                                   "and none of its " +
                                   std::to_string(effectCount) +
                                   " effect(s) can draw. Use \"fillOpacity\": 0 with an opaque fill instead.");
}

}  // namespace

Json TextStylePreset::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    if (!tags.empty()) json["tags"] = tags;
    if (sampleText != kDefaultSample) json["sampleText"] = sampleText;
    Json typography = Json::object();
    if (fontFamily) typography["fontFamily"] = *fontFamily;
    if (fontId) typography["fontId"] = *fontId;
    if (weight) typography["weight"] = *weight;
    if (trackingEm) typography["trackingEm"] = jsonDouble(*trackingEm);
    if (slantDeg) typography["slantDeg"] = jsonDouble(*slantDeg);
    if (italic) typography["italic"] = *italic;
    if (refFontSize) typography["refFontSize"] = jsonDouble(*refFontSize);
    // Collected first and attached when something was set, so a style without typography members
    // gets no empty object.
    if (!typography.empty()) json["typography"] = std::move(typography);
    if (fill) json["fill"] = fill->value();
    if (fillOpacity) json["fillOpacity"] = jsonDouble(*fillOpacity);
    if (stroke) json["stroke"] = stroke->value();
    if (shadow) json["shadow"] = shadow->value();
    if (!effects.empty()) {
        Json list = Json::array();
        for (const StoredJson& effect : effects) list.push_back(effect.value());
        json["effects"] = std::move(list);
    }
    if (material) json["material"] = material->value();
    if (warp) json["warp"] = warp->value();
    if (rev != 0) json["rev"] = rev;
    return json;
}

std::optional<TextStylePreset> TextStylePreset::fromJson(const Json& value) {
    std::optional<std::string> id = catalogString(catalogMember(value, "id"));
    std::optional<std::string> name = catalogString(catalogMember(value, "name"));
    if (!id || !name) return std::nullopt;
    TextStylePreset preset{std::move(*id), std::move(*name)};
    const Json& typography = catalogMember(value, "typography");
    preset.fill = styleObject(value, "fill");
    preset.stroke = styleObject(value, "stroke");
    for (const Json* effect : catalogMapList(catalogMember(value, "effects"))) preset.effects.emplace_back(*effect);
    // Clamped to the range 0 to 1, so 1.5 is kept as 1. It stays apart from the fill's own alpha
    // and plays no part in the silhouette check below.
    if (const std::optional<double> opacity = catalogDouble(catalogMember(value, "fillOpacity")))
        preset.fillOpacity = std::clamp(*opacity, 0.0, 1.0);
    // All three conditions must hold. A fill of alpha 0 with two effects and no stroke is refused;
    // the same style with a stroke of width 2, or without effects, is kept.
    if (isFullyTransparent(preset.fill) && drawsNoStroke(preset.stroke) && !preset.effects.empty()) {
        logEmptySilhouette(preset.id, preset.effects.size());
        return std::nullopt;
    }
    const Json& warp = catalogMember(value, "warp");
    // Warp is the one stored member that must be an array, so styleObject can't read it; an empty
    // array counts as no warp.
    if (warp.is_array() && !warp.empty()) preset.warp = StoredJson(warp);
    preset.tags = catalogStringList(catalogMember(value, "tags"));
    preset.sampleText = catalogString(catalogMember(value, "sampleText")).value_or(kDefaultSample);
    preset.fontFamily = catalogString(catalogMember(typography, "fontFamily"));
    preset.fontId = catalogString(catalogMember(typography, "fontId"));
    preset.weight = catalogInt(catalogMember(typography, "weight"));
    preset.trackingEm = catalogDouble(catalogMember(typography, "trackingEm"));
    preset.slantDeg = catalogDouble(catalogMember(typography, "slantDeg"));
    preset.refFontSize = catalogDouble(catalogMember(typography, "refFontSize"));
    const Json& italic = catalogMember(typography, "italic");
    // Stays unset unless the JSON holds a real boolean, so an explicit false is kept apart from a
    // missing value and written back.
    if (italic.is_boolean()) preset.italic = italic.get<bool>();
    preset.shadow = styleObject(value, "shadow");
    preset.material = styleObject(value, "material");
    preset.rev = catalogInt(catalogMember(value, "rev")).value_or(0);
    return preset;
}

}  // namespace vd
