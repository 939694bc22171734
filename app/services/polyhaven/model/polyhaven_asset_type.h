// The kinds of asset the online library publishes, with the number its rows carry in "type" and
// the key that selects its listing.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace vd {

enum class PolyHavenAssetType { hdri, texture, model };

inline constexpr std::array<PolyHavenAssetType, 3> kPolyHavenAssetTypes{
    PolyHavenAssetType::hdri, PolyHavenAssetType::texture, PolyHavenAssetType::model};

inline int apiTypeCode(PolyHavenAssetType type) {
    return static_cast<int>(type);
}

inline std::optional<PolyHavenAssetType> assetTypeFromCode(long long code) {
    if (code < 0 || code > 2) return std::nullopt;
    return static_cast<PolyHavenAssetType>(code);
}

inline std::string listingKey(PolyHavenAssetType type) {
    switch (type) {
        case PolyHavenAssetType::hdri:
            return "hdris";
        case PolyHavenAssetType::texture:
            return "textures";
        case PolyHavenAssetType::model:
            return "models";
    }
    return "hdris";
}

}  // namespace vd
