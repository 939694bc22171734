// One row of the online library's listing.
#pragma once

#include "framework/values/json.h"
#include "services/polyhaven/model/polyhaven_asset_type.h"
#include "services/polyhaven/model/polyhaven_attribution.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct PolyHavenAsset {
    std::string id;
    std::string name;
    PolyHavenAssetType type = PolyHavenAssetType::hdri;
    std::vector<std::string> categories;
    std::vector<std::string> tags;
    std::vector<std::string> authors;
    std::string thumbnailUrl;
    int64_t maxResolution = 0;
    int64_t downloadCount = 0;
    int64_t polycount = 0;

    bool operator==(const PolyHavenAsset&) const = default;
    size_t hash() const;

    // id, name, tags and categories joined by blanks, lower-cased: what a search matches.
    std::string searchText() const;
    PolyHavenAttribution attribution() const { return {id, name, authors}; }

    // None for a row without a non-empty "name", with an unknown or missing "type", or with an id
    // unfit for a file name; std::invalid_argument for a member of the wrong kind.
    static std::optional<PolyHavenAsset> fromJson(const std::string& id, const Json& value);
    // The row in the API's own shape, as the listing cache keeps it.
    Json toCachedRow() const;
    static std::vector<std::string> stringList(const Json& value);
};

}  // namespace vd
