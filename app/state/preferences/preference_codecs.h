// How the preference holder reads the two stored objects whose types live with their own
// features: the watermark preset and the brand-kit library. Those features install their
// readers here; the holder keeps what they answer without knowing their fields.
#pragma once

#include "framework/providers/provider.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vd {

// The brand-kit library as the holder keeps it: the library's own JSON form and its kits' ids
// in the user's order.
struct StoredBrandKits {
    Json library = Json::object();
    std::vector<std::string> kitIds;

    bool isNotEmpty() const { return !kitIds.empty(); }
    bool operator==(const StoredBrandKits&) const = default;
};

struct DecodedBrandKits {
    StoredBrandKits kits;
    // The object was the old single-kit form, converted to a library of one kit.
    bool migrated = false;
};

struct PreferenceCodecs {
    // The stored watermark preset read as the watermark settings read it, without a logo asset
    // id; throws when malformed. The default keeps the object as it is, minus that id.
    std::function<Json(const Json&)> readWatermarkPreset;
    // The stored brand library; throws when malformed. Without a reader the stored library is
    // neither read nor ever written.
    std::function<DecodedBrandKits(const Json&)> readBrandKits;
};

// The watermark preset object without its "logoAssetId": the logo is kept as a file of its own.
Json watermarkPresetWithoutLogoId(const Json& object);

extern const Provider<PreferenceCodecs> preferenceCodecsProvider;

}  // namespace vd
