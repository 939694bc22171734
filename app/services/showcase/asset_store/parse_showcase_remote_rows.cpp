/*
 * Asks the backend for element rows by id and reduces the JSON answer to a map from id to download
 * address, digest and size. fetch makes the call and rowsOf filters the answer item by item, so
 * one malformed item does not cost the others.
 */
#include "services/showcase/asset_store/parse_showcase_remote_rows.h"

#include "services/backend/parse_client.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace vd {
namespace {

// Upper-case digits are refused: digests are later compared as lower-case text.
bool isDigest(const std::string& text) {
    static const std::regex digest("^[a-f0-9]{64}$");
    return std::regex_match(text, digest);
}

std::optional<std::pair<std::string, ShowcaseRemoteAsset>> rowOf(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto kind = item.find("kind");
    const auto id = item.find("id");
    const auto asset = item.find("asset");
    // Each end() test stands before the iterator is used, since dereferencing a missing member's
    // iterator is undefined.
    if (kind == item.end() || *kind != "scene3d" || id == item.end() || !id->is_string() || asset == item.end() ||
        !asset->is_object())
        return std::nullopt;
    const auto url = asset->find("url");
    const auto sha = asset->find("sha256");
    const auto bytes = asset->find("bytes");
    if (url == asset->end() || !url->is_string() || sha == asset->end() || !sha->is_string() ||
        !isDigest(sha->get<std::string>()) || bytes == asset->end() || !bytes->is_number_integer())
        return std::nullopt;
    return std::pair{id->get<std::string>(),
                     ShowcaseRemoteAsset{url->get<std::string>(), sha->get<std::string>(), bytes->get<std::int64_t>()}};
}

}  // namespace

Task<ShowcaseRemoteRowMap> ParseShowcaseRemoteRows::fetch(std::vector<std::string> ids) {
    if (ids.empty()) co_return ShowcaseRemoteRowMap{};
    Json params = Json::object();
    params["ids"] = ids;
    params["tree"] = true;
    const Json result = co_await _client.callFunction("elementsGet", std::move(params));
    co_return rowsOf(result);
}

ShowcaseRemoteRowMap ParseShowcaseRemoteRows::rowsOf(const Json& result) {
    ShowcaseRemoteRowMap rows;
    // An answer of the wrong shape gives an empty map, not an exception, so the asset store reads
    // it as "no such row" and not as "backend unreachable".
    if (!result.is_object()) return rows;
    const auto items = result.find("items");
    if (items == result.end() || !items->is_array()) return rows;
    // If an id occurs twice, the later usable row wins.
    for (const Json& item : *items)
        if (auto row = rowOf(item)) rows.insert_or_assign(std::move(row->first), std::move(row->second));
    return rows;
}

}  // namespace vd
