// A named look for text (typography, fill, stroke, shadow, effects, material, warp), as the
// catalog's text styles section and the user's own text style library store it. The look's JSON
// objects are kept as read; only what the silhouette rule needs is looked into.
#pragma once

#include "framework/values/json.h"
#include "services/catalog/stored_json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct TextStylePreset {
    std::string id;
    std::string name;
    std::vector<std::string> tags{};
    std::string sampleText = "Aa";
    std::optional<std::string> fontFamily{};
    std::optional<std::string> fontId{};
    std::optional<int64_t> weight{};
    std::optional<double> trackingEm{};
    std::optional<StoredJson> fill{};
    std::optional<double> fillOpacity{};  // 0 to 1
    std::optional<StoredJson> stroke{};
    std::optional<StoredJson> shadow{};
    std::vector<StoredJson> effects{};
    std::optional<StoredJson> material{};
    std::optional<StoredJson> warp{};  // a non-empty array
    std::optional<double> slantDeg{};
    std::optional<bool> italic{};
    std::optional<double> refFontSize{};
    int64_t rev = 0;

    bool operator==(const TextStylePreset& other) const = default;
    Json toJson() const;
    // None without an id and a name, and (logged) for a style whose effects could never draw:
    // a fully transparent fill without a stroke.
    static std::optional<TextStylePreset> fromJson(const Json& value);
};

}  // namespace vd
