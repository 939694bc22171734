/*
 * Copies, writes, reads and keys the picture finish, and maps its two enums to and from their JSON
 * names. Optional parts are left out of the JSON when unset, and the enums when they have their
 * first value, which is also what reading falls back to. The cache key covers what changes the
 * painting, so source, label and attribution stay out of it. The light settings count only
 * together with a normal map, in the JSON and in the key alike.
 */
#include "layers/materials/texture_material.h"

#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/materials/material_format.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {
namespace {

// Indexed by the enum's numeric value, so the order must match TextureSource; a new enumerator
// needs its name at the same position.
constexpr std::array<std::string_view, 3> kSourceNames = {"bundled", "library", "cloud"};
// Same rule for TextureFit: "tile" is 0 and "cover" is 1.
constexpr std::array<std::string_view, 2> kFitNames = {"tile", "cover"};

// Turns a name into the enumerator at the same index: "cloud" is found at i = 2 and becomes
// TextureSource::cloud. A missing or unknown name does not fail but gives the first enumerator, so
// "Cloud" with a capital reads as bundled.
template <typename E, size_t N>
E byName(const Json& json, std::string_view key, const std::array<std::string_view, N>& names) {
    const std::optional<std::string> name = effect_json::optionalString(json, key);
    // Testing name in the loop condition skips the search when there is none, so *name is not read
    // from an empty optional.
    for (size_t i = 0; name && i < N; ++i)
        if (names[i] == *name) return static_cast<E>(i);
    return static_cast<E>(0);
}

// The credit travels only when it names an asset.
std::optional<Json> attributionAt(const Json& json) {
    const Json* value = effect_json::member(json, "attribution");
    if (!value || !value->is_object()) return std::nullopt;
    const auto assetId = value->find("assetId");
    // An unusable credit is dropped without an error, so it cannot stop the material from loading.
    // The string check must come before get, which throws on another type.
    if (assetId == value->end() || !assetId->is_string() || assetId->get<std::string>().empty()) return std::nullopt;
    // The whole object is copied, including members this code does not know.
    return *value;
}

// Chooses an optional field for copyWith. An empty argument there already means "keep", so
// removing a value needs the separate flag. The flag wins: with clear set and a label "Oak" given,
// the result has no label.
template <typename T>
std::optional<T> pick(bool clear, const std::optional<T>& given, const std::optional<T>& kept) {
    if (clear) return std::nullopt;
    return given ? given : kept;
}

}  // namespace

std::string_view textureSourceName(TextureSource source) {
    // No range check: the value must be one of the declared enumerators.
    return kSourceNames[static_cast<size_t>(source)];
}
std::string_view textureFitName(TextureFit fit) {
    return kFitNames[static_cast<size_t>(fit)];
}
std::string toString(TextureSource source) {
    return "TextureSource." + std::string(textureSourceName(source));
}
std::string toString(TextureFit fit) {
    return "TextureFit." + std::string(textureFitName(fit));
}

TextureMaterial TextureMaterial::copyWith(std::optional<std::string> presetId, std::optional<double> opacity,
                                          std::optional<std::string> textureAssetPath, std::optional<double> scale,
                                          std::optional<double> rotationDeg, std::optional<uint32_t> tintColor,
                                          std::optional<double> tintStrength, std::optional<double> roughness,
                                          std::optional<std::string> normalPath, std::optional<std::string> armPath,
                                          std::optional<double> lightAngleDeg, std::optional<double> lightElevationDeg,
                                          std::optional<double> normalStrength, std::optional<TextureSource> source,
                                          std::optional<TextureFit> fit, std::optional<std::string> label,
                                          std::optional<Json> attribution, bool clearNormalPath, bool clearArmPath,
                                          bool clearLabel, bool clearAttribution) const {
    // Positional, in the struct's field order. The four fields that may be absent go through pick,
    // because value_or yields a plain value and could not leave them empty.
    return TextureMaterial{presetId.value_or(this->presetId),
                           opacity.value_or(this->opacity),
                           textureAssetPath.value_or(this->textureAssetPath),
                           scale.value_or(this->scale),
                           rotationDeg.value_or(this->rotationDeg),
                           tintColor.value_or(this->tintColor),
                           tintStrength.value_or(this->tintStrength),
                           roughness.value_or(this->roughness),
                           pick(clearNormalPath, normalPath, this->normalPath),
                           pick(clearArmPath, armPath, this->armPath),
                           lightAngleDeg.value_or(this->lightAngleDeg),
                           lightElevationDeg.value_or(this->lightElevationDeg),
                           normalStrength.value_or(this->normalStrength),
                           source.value_or(this->source),
                           fit.value_or(this->fit),
                           pick(clearLabel, label, this->label),
                           pick(clearAttribution, attribution, this->attribution)};
}

Json TextureMaterial::toJson() const {
    Json json = Json::object();
    json["type"] = type;
    json["presetId"] = presetId;
    json["opacity"] = jsonDouble(opacity);
    json["textureAssetPath"] = textureAssetPath;
    json["scale"] = jsonDouble(scale);
    json["rotationDeg"] = jsonDouble(rotationDeg);
    json["tintColor"] = tintColor;
    json["tintStrength"] = jsonDouble(tintStrength);
    json["roughness"] = jsonDouble(roughness);
    // Only the lit picture uses the light members.
    if (normalPath) {
        // The light numbers are written even at their defaults, but an armPath without a
        // normalPath is not written at all.
        json["normalPath"] = *normalPath;
        if (armPath) json["armPath"] = *armPath;
        json["lightAngleDeg"] = jsonDouble(lightAngleDeg);
        json["lightElevationDeg"] = jsonDouble(lightElevationDeg);
        json["normalStrength"] = jsonDouble(normalStrength);
    }
    // Bundled is left out because byName reads a missing "source" as index 0, which is bundled;
    // changing the first enumerator would change the meaning of files already written.
    if (source != TextureSource::bundled) json["source"] = textureSourceName(source);
    // Tile is left out for the same reason.
    if (fit != TextureFit::tile) json["fit"] = textureFitName(fit);
    if (label) json["label"] = *label;
    if (attribution) json["attribution"] = *attribution;
    return json;
}

std::string TextureMaterial::cacheKey() const {
    using namespace material_format;
    // With the path "wood.png" and defaults elsewhere this gives
    // "t||1.000|wood.png|1.000|0.00|ffffffff|0.000|0.500".
    std::string key = "t|" + presetId + "|" + fixed(opacity, 3) + "|" + textureAssetPath + "|" + fixed(scale, 3) + "|" +
                      fixed(rotationDeg, 2) + "|" + hexColor(tintColor) + "|" + fixed(tintStrength, 3) + "|" +
                      fixed(roughness, 3);
    // Added only for a fit other than tile, so the key of a tiled picture has no fit part.
    if (fit != TextureFit::tile) key += "|f:" + std::string(textureFitName(fit));
    if (normalPath) {
        // A missing armPath leaves "a:" empty instead of dropping the part. A normal map "n.png"
        // with default light adds "|n:n.png|a:|l:315.00,45.00,1.000".
        key += "|n:" + *normalPath + "|a:" + armPath.value_or("") + "|l:" + fixed(lightAngleDeg, 2) + "," +
               fixed(lightElevationDeg, 2) + "," + fixed(normalStrength, 3);
    }
    return key;
}

TextureMaterial TextureMaterial::fromJson(const Json& json) {
    using namespace effect_json;
    requireMap(json, "A texture material");
    // Only the picture's path is required. An absent tint becomes white at strength 0, and the
    // other fallbacks repeat the struct's defaults, so both places must change together.
    return TextureMaterial{optionalString(json, "presetId").value_or(""),
                           numberOr(json, "opacity", 1.0),
                           requireString(json, "textureAssetPath"),
                           numberOr(json, "scale", 1.0),
                           numberOr(json, "rotationDeg", 0.0),
                           optionalColor(json, "tintColor").value_or(0xFFFFFFFFu),
                           numberOr(json, "tintStrength", 0.0),
                           numberOr(json, "roughness", 0.5),
                           optionalString(json, "normalPath"),
                           optionalString(json, "armPath"),
                           numberOr(json, "lightAngleDeg", 315.0),
                           numberOr(json, "lightElevationDeg", 45.0),
                           numberOr(json, "normalStrength", 1.0),
                           byName<TextureSource>(json, "source", kSourceNames),
                           byName<TextureFit>(json, "fit", kFitNames),
                           optionalString(json, "label"),
                           attributionAt(json)};
}

}  // namespace vd
