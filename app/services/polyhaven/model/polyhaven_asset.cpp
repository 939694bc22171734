/*
 * Converts listing rows between JSON and PolyHavenAsset, and derives a hash and a search text from
 * an asset. fromJson reads the service's rows as well as the cached rows that toCachedRow writes,
 * so the two must agree on member names and kinds. A row lacking what an asset needs is refused
 * with none, whereas certain members of the wrong kind throw. Numbers are brought into the signed
 * 64-bit range on the way in.
 */
#include "services/polyhaven/model/polyhaven_asset.h"

#include "framework/values/hash_combine.h"
#include "services/polyhaven/model/polyhaven_asset_id.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace vd {
namespace {

size_t hashList(const std::vector<std::string>& items) {
    size_t seed = items.size();
    for (const auto& item : items) seed = hashCombine(seed, std::hash<std::string>{}(item));
    return seed;
}

// Truncates towards zero; values beyond 64 bits saturate so a hostile number cannot overflow.
int64_t truncated(double number) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(number)) return 0;
    // The bound lies a little under 2^63, about 9.223e18, so whatever gets past it fits the cast.
    if (number >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (number <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);
}

// An absent member gives none, but one that is present and not a number, null included, throws.
std::optional<int64_t> integerMember(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end()) return std::nullopt;
    if (!it->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
    if (it->is_number_integer())
        return it->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                        : it->get<int64_t>();
    return truncated(it->get<double>());
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    // The separator goes before each item but the first, so an empty list gives an empty text.
    for (size_t i = 0; i < items.size(); ++i) text += (i ? " " : "") + items[i];
    return text;
}

}  // namespace

size_t PolyHavenAsset::hash() const {
    size_t seed = std::hash<std::string>{}(id);
    seed = hashCombine(seed, std::hash<std::string>{}(name));
    seed = hashCombine(seed, static_cast<size_t>(type));
    seed = hashCombine(seed, hashList(categories));
    seed = hashCombine(seed, hashList(tags));
    seed = hashCombine(seed, hashList(authors));
    seed = hashCombine(seed, std::hash<std::string>{}(thumbnailUrl));
    seed = hashCombine(seed, std::hash<int64_t>{}(maxResolution));
    seed = hashCombine(seed, std::hash<int64_t>{}(downloadCount));
    return hashCombine(seed, std::hash<int64_t>{}(polycount));
}

// The text is lower case, so a term must be lowered as well before it is looked for here.
std::string PolyHavenAsset::searchText() const {
    std::string text = id + " " + name + " " + joined(tags) + " " + joined(categories);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Lenient where integerMember is strict: anything but an array gives an empty list, and items that
// are not text are dropped.
std::vector<std::string> PolyHavenAsset::stringList(const Json& value) {
    std::vector<std::string> items;
    if (!value.is_array()) return items;
    for (const auto& item : value)
        if (item.is_string()) items.push_back(item.get<std::string>());
    return items;
}

// None is returned for an invalid id, a value that is no object, a missing or empty name, or a
// type that is absent or unknown. A "type", "thumbnail_url", "download_count" or "polycount" of
// the wrong kind throws std::invalid_argument, which the caller must expect.
std::optional<PolyHavenAsset> PolyHavenAsset::fromJson(const std::string& id, const Json& value) {
    if (!isValidPolyHavenAssetId(id) || !value.is_object()) return std::nullopt;
    const auto name = value.find("name");
    if (name == value.end() || !name->is_string() || name->get<std::string>().empty()) return std::nullopt;
    const auto code = integerMember(value, "type");
    if (!code) return std::nullopt;
    const auto type = assetTypeFromCode(*code);
    if (!type) return std::nullopt;

    PolyHavenAsset asset;
    asset.id = id;
    asset.name = name->get<std::string>();
    asset.type = *type;
    if (const auto authors = value.find("authors"); authors != value.end() && authors->is_object())
        for (const auto& [author, role] : authors->items()) asset.authors.push_back(author);
    // The sides are reduced to the largest one, so [8192, 4096] counts as 8192. Entries that are
    // not numbers are passed over.
    if (const auto sizes = value.find("max_resolution"); sizes != value.end() && sizes->is_array())
        for (const auto& size : *sizes)
            if (size.is_number())
                asset.maxResolution = std::max(
                    asset.maxResolution, size.is_number_float() ? truncated(size.get<double>())
                                         : size.is_number_unsigned()
                                             ? static_cast<int64_t>(std::min<uint64_t>(size.get<uint64_t>(), INT64_MAX))
                                             : size.get<int64_t>());
    // A missing member becomes a null value here, which stringList turns into an empty list.
    asset.categories = stringList(value.value("categories", Json()));
    asset.tags = stringList(value.value("tags", Json()));
    if (const auto thumbnail = value.find("thumbnail_url"); thumbnail != value.end()) {
        if (!thumbnail->is_string()) throw std::invalid_argument("\"thumbnail_url\" is not text");
        asset.thumbnailUrl = thumbnail->get<std::string>();
    }
    asset.downloadCount = integerMember(value, "download_count").value_or(0);
    asset.polycount = integerMember(value, "polycount").value_or(0);
    return asset;
}

// The id is not part of the row; whoever stores it must use the id as the key, as fromJson takes
// it separately.
Json PolyHavenAsset::toCachedRow() const {
    Json row = Json::object();
    row["type"] = apiTypeCode(type);
    row["name"] = name;
    row["tags"] = tags;
    row["categories"] = categories;
    Json authorRoles = Json::object();
    // The roles were dropped on reading, so a fixed word fills their place; fromJson looks only at
    // the keys.
    for (const auto& author : authors) authorRoles[author] = "All";
    row["authors"] = authorRoles;
    // Only the largest side is known, so it is written twice; reading it back yields the same
    // maximum.
    row["max_resolution"] = Json::array({maxResolution, maxResolution});
    row["download_count"] = downloadCount;
    row["thumbnail_url"] = thumbnailUrl;
    // Left out at zero, since fromJson reads an absent polycount as 0.
    if (polycount > 0) row["polycount"] = polycount;
    return row;
}

}  // namespace vd
