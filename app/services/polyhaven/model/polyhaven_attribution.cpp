/*
 * Hashes the credits and carries them to and from JSON under the keys "assetId", "name" and
 * "authors", so what toJson writes for a non-empty id can be read back by fromJson.
 */
#include "services/polyhaven/model/polyhaven_attribution.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace vd {

// The authors are folded in list order into one value first, so the same names in another order
// usually hash differently, just as operator== tells them apart.
size_t PolyHavenAttribution::hash() const {
    size_t authorsHash = 0;
    for (const auto& author : authors) authorsHash = hashCombine(authorsHash, std::hash<std::string>{}(author));
    size_t seed = std::hash<std::string>{}(assetId);
    seed = hashCombine(seed, std::hash<std::string>{}(name));
    return hashCombine(seed, authorsHash);
}

Json PolyHavenAttribution::toJson() const {
    Json json = Json::object();
    json["assetId"] = assetId;
    json["name"] = name;
    json["authors"] = authors;
    return json;
}

std::optional<PolyHavenAttribution> PolyHavenAttribution::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("assetId");
    if (id == json.end() || !id->is_string() || id->get<std::string>().empty()) return std::nullopt;
    PolyHavenAttribution attribution;
    attribution.assetId = id->get<std::string>();
    attribution.name = attribution.assetId;
    if (const auto name = json.find("name"); name != json.end()) {
        // A name of another kind rejects the whole object, whereas an author that is not text is
        // only skipped: ["A", 3] keeps "A".
        if (!name->is_string()) return std::nullopt;
        attribution.name = name->get<std::string>();
    }
    if (const auto authors = json.find("authors"); authors != json.end() && authors->is_array())
        for (const auto& author : *authors)
            if (author.is_string()) attribution.authors.push_back(author.get<std::string>());
    return attribution;
}

}  // namespace vd
