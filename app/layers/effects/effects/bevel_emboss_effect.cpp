/*
 * Converts a bevel and emboss record to and from JSON, and copies, scales, compares by hash and
 * upgrades it. fromJson first asks isLegacyJson which form it has: older objects go to
 * migrateLegacy, which spreads their single opacity and blend over the two sides, and the rest are
 * read member by member with defaults and limits. toJson writes the current form only. The records
 * are built by position in copyWith, fromJson and migrateLegacy, so a field added to the struct
 * needs its place in all three, and in hash and toJson as well.
 */
#include "layers/effects/effects/bevel_emboss_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace vd {
namespace {

// A missing member, a value that is no string and an unknown name all give the fallback, so a
// misspelt style does not make the document unreadable.
template <typename E>
E byName(const Json& json, std::string_view key, E fallback) {
    const Json* value = effect_json::member(json, key);
    if (!value || !value->is_string()) return fallback;
    return enumFromName<E>(value->get<std::string>()).value_or(fallback);
}

BlendChoice blendChoiceAt(const Json& json, std::string_view key, BlendMode fallback) {
    const Json* value = effect_json::member(json, key);
    if (!value) return NativeBlend{fallback};
    // A value that decodeBlendChoice cannot turn into a choice is treated like a missing one.
    return decodeBlendChoice(*value).value_or(NativeBlend{fallback});
}

// Only the range is forgiven: a size of 400 becomes 250, but a string still throws in numberOr.
// Non-finite numbers have been replaced by the fallback before the clamp sees them.
double clamped(const Json& json, std::string_view key, double fallback, double low, double high) {
    return std::clamp(effect_json::numberOr(json, key, fallback), low, high);
}

// Sets the alpha of a solid colour to full, so 0xCCFFFFFF becomes 0xFFFFFFFF; other fills pass
// unchanged. Used with alphaOf, which carries the removed alpha over into an opacity, so that it
// is not applied twice.
FillStyle opaque(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return SolidFill{solid->color | 0xFF000000u};
    return fill;
}

// The alpha byte as a fraction: 0xCC is 204, and 204 / 255 = 0.8. Fills that are not solid count
// as 1.0, matching opaque, which leaves them alone.
double alphaOf(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return ((solid->color >> 24) & 0xFFu) / 255.0;
    return 1.0;
}

// Moves the older record's overall opacity and blend mode into each side and resets the overall
// ones to 1.0 and srcOver, so they do not take effect twice. With opacity 0.5 and the default
// fills, the highlight gets 0.8 * 0.5 = 0.4 and the shadow, whose alpha is 0x99 or 153 / 255 =
// 0.6, gets 0.3.
BevelEmbossEffect migrateLegacy(const Json& json) {
    using namespace effect_json;
    const double legacyOpacity = clamped(json, "opacity", 1.0, 0.0, 1.0);
    const BlendMode legacyBlend = tolerantBlendMode(json, BlendMode::srcOver);
    const FillStyle highlight = effect_common::fillAt(json, "highlightFill").value_or(SolidFill{0xCCFFFFFFu});
    const FillStyle shadow = effect_common::fillAt(json, "shadowFill").value_or(SolidFill{0x99000000u});
    // Several defaults differ on purpose of the older form from those in fromJson and must not be
    // merged with them: soften is 4 instead of 0, the angle 135 degrees instead of 120, and
    // useGlobalLight is false instead of true.
    return BevelEmbossEffect{effect_common::readId(json),
                             effect_common::readEnabled(json),
                             1.0,
                             BlendMode::srcOver,
                             BevelStyle::inner,
                             BevelTechnique::smooth,
                             100.0,
                             BevelDirection::up,
                             clamped(json, "size", 5.0, 0.0, 250.0),
                             clamped(json, "soften", 4.0, 0.0, 16.0),
                             numberOr(json, "angle", 3.0 * std::numbers::pi / 4.0),
                             30.0,
                             false,
                             false,
                             false,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             opaque(highlight),
                             opaque(shadow),
                             NativeBlend{legacyBlend},
                             NativeBlend{legacyBlend},
                             alphaOf(highlight) * legacyOpacity,
                             alphaOf(shadow) * legacyOpacity};
}

}  // namespace

// An empty argument means "keep", so passing nullopt cannot remove a contour or texture; the three
// clear flags do that, and they win over a value passed along with them. The id is always kept,
// and numbers are taken without clamping.
BevelEmbossEffect BevelEmbossEffect::copyWith(
    std::optional<bool> isEnabled, std::optional<double> opacity, std::optional<BlendMode> blendMode,
    std::optional<BevelStyle> style, std::optional<BevelTechnique> technique, std::optional<double> depthPercent,
    std::optional<BevelDirection> direction, std::optional<double> size, std::optional<double> soften,
    std::optional<double> angle, std::optional<double> altitude, std::optional<bool> useGlobalLight,
    std::optional<bool> glossAntiAliased, std::optional<bool> glossFromLight, std::optional<EffectContour> glossContour,
    std::optional<BevelContour> contour, std::optional<BevelTexture> texture, std::optional<FillStyle> highlightFill,
    std::optional<FillStyle> shadowFill, std::optional<BlendChoice> highlightBlend,
    std::optional<BlendChoice> shadowBlend, std::optional<double> highlightOpacity, std::optional<double> shadowOpacity,
    bool clearGlossContour, bool clearContour, bool clearTexture) const {
    // The parameters hide the fields of the same name, hence this->. The order must follow the
    // declarations in the struct: size, soften, angle and altitude are all doubles, and swapping
    // two of them would still compile.
    return BevelEmbossEffect{id,
                             isEnabled.value_or(this->isEnabled),
                             opacity.value_or(this->opacity),
                             blendMode.value_or(this->blendMode),
                             style.value_or(this->style),
                             technique.value_or(this->technique),
                             depthPercent.value_or(this->depthPercent),
                             direction.value_or(this->direction),
                             size.value_or(this->size),
                             soften.value_or(this->soften),
                             angle.value_or(this->angle),
                             altitude.value_or(this->altitude),
                             useGlobalLight.value_or(this->useGlobalLight),
                             glossAntiAliased.value_or(this->glossAntiAliased),
                             glossFromLight.value_or(this->glossFromLight),
                             clearGlossContour ? std::nullopt : (glossContour ? glossContour : this->glossContour),
                             clearContour ? std::nullopt : (contour ? contour : this->contour),
                             clearTexture ? std::nullopt : (texture ? texture : this->texture),
                             highlightFill ? *highlightFill : this->highlightFill,
                             shadowFill ? *shadowFill : this->shadowFill,
                             highlightBlend.value_or(this->highlightBlend),
                             shadowBlend.value_or(this->shadowBlend),
                             highlightOpacity.value_or(this->highlightOpacity),
                             shadowOpacity.value_or(this->shadowOpacity)};
}

// Scales the lengths, which are size, soften and whatever the texture scales in itself; angles,
// depth percentage and opacities do not depend on resolution and stay. The limits used when
// reading are not applied, so a size of 200 scaled by 2 is 400.
BevelEmbossEffect BevelEmbossEffect::scaledBy(double scale) const {
    BevelEmbossEffect scaled = copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, size * scale, soften * scale);
    if (!texture) return scaled;
    // Arguments are counted by position: sixteen empty ones precede the texture. A new copyWith
    // parameter ahead of it changes that count, and likewise the seven ahead of size above.
    return scaled.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, texture->scaledBy(scale));
}

// Feeds in each field that the defaulted operator== compares, so equal records hash alike and a
// difference in any field can show. The order of the steps affects the result.
size_t BevelEmbossEffect::hash() const {
    size_t h = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    h = hashCombine(h, static_cast<size_t>(style));
    h = hashCombine(h, static_cast<size_t>(technique));
    h = hashCombine(h, static_cast<size_t>(direction));
    for (double value : {depthPercent, size, soften, angle, altitude, highlightOpacity, shadowOpacity})
        h = hashCombine(h, hashDouble(value));
    // Each flag has its own bit, so the eight combinations stay distinct: global light and gloss
    // from light without anti-aliasing give 1 + 4 = 5.
    h = hashCombine(h, (useGlobalLight ? 1 : 0) | (glossAntiAliased ? 2 : 0) | (glossFromLight ? 4 : 0));
    h = hashCombine(h, effect_common::hashContour(glossContour));
    // A fixed number stands in for an absent contour, so absence takes part in the hash too; the
    // texture below has its own.
    h = hashCombine(h, contour ? contour->hash() : 0xbc0u);
    h = hashCombine(h, texture ? texture->hash() : 0xb7eu);
    h = hashCombine(h, highlightFill.hash());
    h = hashCombine(h, shadowFill.hash());
    h = hashCombine(h, hashBlendChoice(highlightBlend));
    return hashCombine(h, hashBlendChoice(shadowBlend));
}

// Members left out here must have a default in fromJson that restores the same meaning.
Json BevelEmbossEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["style"] = enumName(style);
    json["technique"] = enumName(technique);
    json["depthPercent"] = jsonDouble(depthPercent);
    json["direction"] = enumName(direction);
    json["size"] = jsonDouble(size);
    json["soften"] = jsonDouble(soften);
    json["angle"] = jsonDouble(angle);
    json["altitude"] = jsonDouble(altitude);
    json["useGlobalLight"] = useGlobalLight;
    json["glossAntiAliased"] = glossAntiAliased;
    // Written only when set, as a missing member reads as false.
    if (glossFromLight) json["glossFromLight"] = true;
    // A linear curve is left out and comes back as none, which gloss() again answers with the
    // linear contour.
    if (glossContour && !glossContour->isLinear()) json["glossContour"] = glossContour->toJson();
    if (contour) json["contour"] = contour->toJson();
    if (texture) json["texture"] = texture->toJson();
    json["highlightFill"] = effect_common::fillJson(highlightFill);
    json["shadowFill"] = effect_common::fillJson(shadowFill);
    json["highlightBlend"] = encodeBlendChoice(highlightBlend);
    json["shadowBlend"] = encodeBlendChoice(shadowBlend);
    json["highlightOpacity"] = jsonDouble(highlightOpacity);
    json["shadowOpacity"] = jsonDouble(shadowOpacity);
    return json;
}

// One of the listed keys is enough to make the object current. Keys that both forms use, such as
// "size", "soften", "angle" and "opacity", must stay off the list, or older records would no
// longer be recognised. toJson always writes "style", so its output is never taken for the older
// form.
bool BevelEmbossEffect::isLegacyJson(const Json& json) {
    static constexpr std::array<std::string_view, 15> kCurrentKeys = {
        "style",          "technique",      "depthPercent",     "direction",        "altitude",
        "useGlobalLight", "glossContour",   "glossAntiAliased", "glossFromLight",   "contour",
        "texture",        "highlightBlend", "shadowBlend",      "highlightOpacity", "shadowOpacity"};
    if (!json.is_object() || !json.contains("highlightFill")) return false;
    for (std::string_view key : kCurrentKeys)
        if (json.contains(key)) return false;
    return true;
}

BevelEmbossEffect BevelEmbossEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "A bevel and emboss");
    // Has to come before the other reads; an older record would otherwise get the current
    // defaults, such as 0.75 for both side opacities, and lose its overall blend to the wrong
    // place.
    if (isLegacyJson(json)) return migrateLegacy(json);
    const Json* gloss = member(json, "glossContour");
    const Json* contourValue = member(json, "contour");
    const Json* textureValue = member(json, "texture");
    // Names and blends fall back on bad values, whereas numbers and flags of the wrong type throw.
    // A depth of 0 is raised to 1; the angle has no limits. BevelTexture::fromJson yields an
    // optional itself, so a texture that is present may still read as none.
    return BevelEmbossEffect{effect_common::readId(json),
                             effect_common::readEnabled(json),
                             clamped(json, "opacity", 1.0, 0.0, 1.0),
                             tolerantBlendMode(json, BlendMode::srcOver),
                             byName(json, "style", BevelStyle::inner),
                             byName(json, "technique", BevelTechnique::smooth),
                             clamped(json, "depthPercent", 100.0, 1.0, 1000.0),
                             byName(json, "direction", BevelDirection::up),
                             clamped(json, "size", 5.0, 0.0, 250.0),
                             clamped(json, "soften", 0.0, 0.0, 16.0),
                             numberOr(json, "angle", 2.0 * std::numbers::pi / 3.0),
                             clamped(json, "altitude", 30.0, 0.0, 90.0),
                             boolOr(json, "useGlobalLight", true),
                             boolOr(json, "glossAntiAliased", false),
                             boolOr(json, "glossFromLight", false),
                             gloss ? std::optional(EffectContour::fromJson(*gloss)) : std::nullopt,
                             contourValue ? std::optional(BevelContour::fromJson(*contourValue)) : std::nullopt,
                             textureValue ? BevelTexture::fromJson(*textureValue) : std::nullopt,
                             effect_common::fillAt(json, "highlightFill").value_or(SolidFill{0xFFFFFFFFu}),
                             effect_common::fillAt(json, "shadowFill").value_or(SolidFill{0xFF000000u}),
                             blendChoiceAt(json, "highlightBlend", BlendMode::screen),
                             blendChoiceAt(json, "shadowBlend", BlendMode::multiply),
                             clamped(json, "highlightOpacity", 0.75, 0.0, 1.0),
                             clamped(json, "shadowOpacity", 0.75, 0.0, 1.0)};
}

}  // namespace vd
