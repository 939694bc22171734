// A named set of develop settings taken from a preset file (an XMP preset or an lrtemplate
// preset), carried as read: number, boolean, text or list-of-numbers values by setting name, in
// the order read. Nothing here turns them into adjustments.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class PresetSourceFormat { xmp, lrtemplate };

std::string_view presetSourceFormatName(PresetSourceFormat format);

struct DevelopPreset {
    std::string id;
    std::optional<std::string> uuid;
    std::string name;
    std::string group;
    PresetSourceFormat format = PresetSourceFormat::xmp;
    // Numbers (integers stay integers), booleans, texts and lists of doubles.
    Json settings = Json::object();

    // Nothing for content it cannot use: a missing or non-text id, name or group, a format
    // other than exactly "xmp" or "lrtemplate", settings that are not an object. Settings of
    // another kind, and lists holding a non-number, are dropped.
    static std::optional<DevelopPreset> fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace vd
