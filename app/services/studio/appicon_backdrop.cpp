/*
 * Hashes a backdrop and converts it to and from JSON, where reading falls back to the theme kind
 * when the stored one cannot be used.
 */
#include "services/studio/appicon_backdrop.h"

#include "framework/values/hash_combine.h"
#include "services/studio/studio_json_read.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t AppIconBackdrop::hash() const {
    size_t seed = static_cast<size_t>(kind);
    seed = hashCombine(seed, fill.hash());
    // A missing path adds 0 to the hash.
    return hashCombine(seed, imagePath ? std::hash<std::string>{}(*imagePath) : 0);
}

Json AppIconBackdrop::toJson() const {
    Json json = Json::object();
    json["kind"] = std::string(studioEnumName(kind));
    json["fill"] = fill.toJson();
    // Left out when absent, so the key's presence tells whether there is a path.
    if (imagePath) json["imagePath"] = *imagePath;
    return json;
}

AppIconBackdrop AppIconBackdrop::fromJson(const Json& json) {
    using namespace studio_json;
    if (!json.is_object()) throw StudioTypeError("AppIcon section: the backdrop is not an object");
    AppIconBackdrop backdrop;
    backdrop.imagePath = readOptionalString(json, "imagePath");
    if (const auto kind = textOrNone(json, "kind"))
        backdrop.kind = studioEnumFromName<AppIconBackdropKind>(*kind).value_or(AppIconBackdropKind::theme);
    // An image backdrop needs a path, so {"kind": "image"} alone becomes theme. This has to follow
    // both reads above.
    if (backdrop.kind == AppIconBackdropKind::image && !backdrop.imagePath) backdrop.kind = AppIconBackdropKind::theme;
    if (const Json* fill = present(json, "fill")) backdrop.fill = FillStyle::fromJson(*fill);
    return backdrop;
}

}  // namespace vd
