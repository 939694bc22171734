/*
 * Reads a develop preset from JSON and writes it back, strict about the identifying fields and
 * lenient about single settings. Reading and writing both take the format's text from
 * presetSourceFormatName, so the two directions agree.
 */
#include "engine/develop_preset/develop_preset.h"

#include <algorithm>

namespace vd {
namespace {

// A value of the wrong type counts as missing, so a numeric uuid simply leaves the preset without
// one.
std::optional<std::string> textAt(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Lists become lists of doubles, so [1, 2.5] is kept as [1.0, 2.5]. An empty list passes, because
// all_of is true for no items; null and objects are dropped.
std::optional<Json> settingValue(const Json& value) {
    if (value.is_number() || value.is_boolean() || value.is_string()) return value;
    if (!value.is_array() ||
        !std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_number(); }))
        return std::nullopt;
    Json doubles = Json::array();
    for (const Json& item : value) doubles.push_back(item.get<double>());
    return doubles;
}

}  // namespace

std::string_view presetSourceFormatName(PresetSourceFormat format) {
    // Everything but xmp is named lrtemplate, so a new format needs its own case here and in
    // fromJson.
    return format == PresetSourceFormat::xmp ? "xmp" : "lrtemplate";
}

std::optional<DevelopPreset> DevelopPreset::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    std::optional<std::string> id = textAt(json, "id"), name = textAt(json, "name"), group = textAt(json, "group");
    const std::optional<std::string> format = textAt(json, "format");
    const auto settings = json.find("settings");
    if (!id || !name || !group || !format || settings == json.end() || !settings->is_object()) return std::nullopt;
    DevelopPreset preset;
    if (*format == presetSourceFormatName(PresetSourceFormat::xmp))
        preset.format = PresetSourceFormat::xmp;
    else if (*format == presetSourceFormatName(PresetSourceFormat::lrtemplate))
        preset.format = PresetSourceFormat::lrtemplate;
    else
        return std::nullopt;
    preset.id = std::move(*id);
    preset.uuid = textAt(json, "uuid");
    preset.name = std::move(*name);
    preset.group = std::move(*group);
    // An unusable setting is left out without failing the preset, so the settings may end up
    // empty.
    for (const auto& [key, value] : settings->items())
        if (std::optional<Json> kept = settingValue(value)) preset.settings[key] = std::move(*kept);
    return preset;
}

Json DevelopPreset::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    // No key is written for an absent uuid, and textAt reads that back as absent.
    if (uuid) json["uuid"] = *uuid;
    json["name"] = name;
    json["group"] = group;
    json["format"] = std::string(presetSourceFormatName(format));
    json["settings"] = settings;
    return json;
}

}  // namespace vd
