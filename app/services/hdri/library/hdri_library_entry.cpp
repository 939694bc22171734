#include "services/hdri/library/hdri_library_entry.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "services/hdri/library/hdri_asset_id.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace vd {
namespace {

// The whole part of a number member; 0 when absent or not a finite number.
int64_t wholeNumber(const Json& json, const char* name) {
    const auto it = json.find(name);
    if (it == json.end()) return 0;
    const auto number = finiteNumber(*it);
    if (!number) return 0;
    const double whole = std::trunc(*number);
    if (whole >= 9.2e18) return INT64_MAX;
    if (whole <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(whole);
}

}  // namespace

size_t HdriLibraryEntry::hash() const {
    size_t seed = std::hash<std::string>{}(assetId);
    seed = hashCombine(seed, static_cast<size_t>(resolution));
    seed = hashCombine(seed, std::hash<std::string>{}(env));
    seed = hashCombine(seed, std::hash<std::string>{}(sky));
    seed = hashCombine(seed, attribution.hash());
    seed = hashCombine(seed, std::hash<int64_t>{}(bytes));
    return hashCombine(seed, std::hash<int64_t>{}(useSeq));
}

HdriLibraryEntry HdriLibraryEntry::withUseSeq(int64_t seq) const {
    HdriLibraryEntry copy = *this;
    copy.useSeq = seq;
    return copy;
}

HdriLibraryEntry HdriLibraryEntry::copyWith(std::optional<std::string> newEnv, std::optional<std::string> newSky,
                                            std::optional<int64_t> newBytes) const {
    HdriLibraryEntry copy = *this;
    if (newEnv) copy.env = *newEnv;
    if (newSky) copy.sky = *newSky;
    if (newBytes) copy.bytes = *newBytes;
    return copy;
}

Json HdriLibraryEntry::toJson() const {
    Json json = Json::object();
    json["assetId"] = assetId;
    json["resolution"] = resolutionKey(resolution);
    json["env"] = env;
    json["sky"] = sky;
    json["attribution"] = attribution.toJson();
    json["bytes"] = bytes;
    json["useSeq"] = useSeq;
    return json;
}

std::optional<HdriLibraryEntry> HdriLibraryEntry::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    auto text = [&](const char* name) -> std::optional<std::string> {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const auto assetId = text("assetId");
    const auto env = text("env");
    const auto sky = text("sky");
    if (!assetId || !env || !sky || !isValidHdriAssetId(*assetId)) return std::nullopt;
    const auto attributionJson = json.find("attribution");
    if (attributionJson == json.end() || !attributionJson->is_object()) return std::nullopt;
    const auto attribution = PolyHavenAttribution::fromJson(*attributionJson);
    if (!attribution) return std::nullopt;
    const auto resolutionText = text("resolution");
    if (!resolutionText) return std::nullopt;
    const auto resolution = resolutionFromKey(*resolutionText);
    if (!resolution) return std::nullopt;
    HdriLibraryEntry entry;
    entry.assetId = *assetId;
    entry.resolution = *resolution;
    entry.env = *env;
    entry.sky = *sky;
    entry.attribution = *attribution;
    entry.bytes = wholeNumber(json, "bytes");
    entry.useSeq = wholeNumber(json, "useSeq");
    return entry;
}

}  // namespace vd
