// One installed HDRI of the library: an asset at one resolution, its two files and its place in
// the least-recently-used order.
#pragma once

#include "framework/values/json.h"
#include "services/polyhaven/model/polyhaven_attribution.h"
#include "services/polyhaven/model/polyhaven_resolution.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct HdriLibraryEntry {
    std::string assetId;
    PolyHavenResolution resolution = PolyHavenResolution::r2k;
    // Absolute paths of the environment file and the sky JPEG.
    std::string env;
    std::string sky;
    PolyHavenAttribution attribution;
    // Environment file plus sky picture, at install.
    int64_t bytes = 0;
    // The larger, the more recently installed or used.
    int64_t useSeq = 0;

    bool operator==(const HdriLibraryEntry&) const = default;
    size_t hash() const;

    // "<assetId>@<resolution key>".
    std::string key() const { return assetId + "@" + resolutionKey(resolution); }
    HdriLibraryEntry withUseSeq(int64_t useSeq) const;
    HdriLibraryEntry copyWith(std::optional<std::string> env = std::nullopt,
                              std::optional<std::string> sky = std::nullopt,
                              std::optional<int64_t> bytes = std::nullopt) const;

    Json toJson() const;
    // None unless the texts, the attribution and the resolution key are there and the asset id
    // is one the library can file (lower-case letters, digits, underscores).
    static std::optional<HdriLibraryEntry> fromJson(const Json& json);
};

}  // namespace vd
