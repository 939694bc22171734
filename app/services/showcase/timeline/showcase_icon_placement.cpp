/*
 * Hashes an icon placement and converts it to and from JSON, treating each side on its own so that
 * one may be set without the other.
 */
#include "services/showcase/timeline/showcase_icon_placement.h"

#include "framework/values/hash_combine.h"
#include "services/showcase/timeline/showcase_json_read.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vd {
namespace {

// Moves a set side up by one, which leaves 0 to mean unset; otherwise an enumerator with value 0
// would hash like no side at all.
size_t sideHash(const std::optional<ShowcaseSide>& side) {
    return side ? static_cast<size_t>(*side) + 1 : 0;
}

// A missing member, a value that is not text and an unknown name all end as unset.
std::optional<ShowcaseSide> readSide(const Json& object, const char* key) {
    const std::optional<std::string> name = showcase_json::text(showcase_json::member(object, key));
    return name ? showcaseEnumFromName<ShowcaseSide>(*name) : std::nullopt;
}

}  // namespace

size_t ShowcaseIconPlacement::hash() const {
    return hashCombine(sideHash(grid), sideHash(dock));
}

Json ShowcaseIconPlacement::toJson() const {
    if (isUnset()) return nullptr;
    Json json = Json::object();
    if (grid) json["grid"] = std::string(showcaseEnumName(*grid));
    if (dock) json["dock"] = std::string(showcaseEnumName(*dock));
    return json;
}

ShowcaseIconPlacement ShowcaseIconPlacement::fromJson(const Json& value) {
    if (!value.is_object()) return {};
    return {readSide(value, "grid"), readSide(value, "dock")};
}

}  // namespace vd
