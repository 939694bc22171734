/*
 * Turns the badge into a hash, into JSON and back. Writing and reading share the same keys and the
 * name tables of appicon_enums.h, so a new member needs a line in all three functions, or it is
 * lost on saving or left out of the hash. Reading starts from a default badge and overwrites it
 * member by member, so the header's initialisers double as the values for absent keys.
 */
#include "services/studio/appicon_badge.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "services/studio/studio_json_read.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t AppIconBadge::hash() const {
    size_t seed = std::hash<bool>{}(enabled);
    seed = hashCombine(seed, std::hash<std::string>{}(text));
    seed = hashCombine(seed, static_cast<size_t>(corner));
    seed = hashCombine(seed, colorArgb);
    seed = hashCombine(seed, textColorArgb);
    seed = hashCombine(seed, static_cast<size_t>(style));
    return hashCombine(seed, hashDouble(size));
}

Json AppIconBadge::toJson() const {
    Json json = Json::object();
    json["enabled"] = enabled;
    json["text"] = text;
    json["corner"] = std::string(studioEnumName(corner));
    json["colorArgb"] = colorArgb;
    json["textColorArgb"] = textColorArgb;
    json["style"] = std::string(studioEnumName(style));
    json["size"] = jsonDouble(size);
    return json;
}

AppIconBadge AppIconBadge::fromJson(const Json& json) {
    using namespace studio_json;
    if (!json.is_object()) throw StudioTypeError("AppIcon section: the badge is not an object");
    AppIconBadge badge;
    badge.enabled = readBool(json, "enabled", badge.enabled);
    badge.text = readString(json, "text", badge.text);
    // An absent corner keeps the initialiser; an unknown name such as "middle" is set to topRight,
    // which is the same value.
    if (const auto corner = textOrNone(json, "corner"))
        badge.corner = studioEnumFromName<AppIconCorner>(*corner).value_or(AppIconCorner::topRight);
    badge.colorArgb = readArgb(json, "colorArgb", badge.colorArgb);
    badge.textColorArgb = readArgb(json, "textColorArgb", badge.textColorArgb);
    if (const auto style = textOrNone(json, "style"))
        badge.style = studioEnumFromName<AppIconBadgeStyle>(*style).value_or(AppIconBadgeStyle::ribbon);
    // A present size that finiteNumber gives no value for becomes 1.0 instead of throwing, unlike
    // the border's thickness.
    if (const Json* size = present(json, "size")) badge.size = finiteNumber(*size).value_or(1.0);
    return badge;
}

}  // namespace vd
