/*
 * Serves an asset listing from the memo, then the cache file, then the network, and remembers
 * whichever answered. The stores are created on first use, one per asset type. A fetched listing
 * is written back in the row shape that parse reads. A stale cached listing is kept at hand during
 * the fetch as the fallback.
 */
#include "services/polyhaven/client/polyhaven_catalog.h"

#include "framework/logging/log.h"
#include "services/polyhaven/client/polyhaven_client.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace vd {

PolyHavenCatalog::PolyHavenCatalog(StoreFactory storeFor, std::function<int64_t()> now)
    : _storeFor(std::move(storeFor)), _now(std::move(now)) {
    if (!_now)
        _now = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

PolyHavenListingStore& PolyHavenCatalog::storeOf(PolyHavenAssetType type) {
    // operator[] inserts an empty pointer for a new type, which the next line fills.
    auto& store = _stores[type];
    if (!store) store = _storeFor("polyhaven/" + listingKey(type) + ".json");
    return *store;
}

Task<std::vector<PolyHavenAsset>> PolyHavenCatalog::hdris(PolyHavenClient& client) {
    // The lambda holds the client by reference, so the client must outlive the returned task.
    return listing(PolyHavenAssetType::hdri, [&client] { return client.listHdris(); });
}

std::optional<std::vector<PolyHavenAsset>> PolyHavenCatalog::parse(const std::optional<Json>& json) {
    if (!json || !json->is_object()) return std::nullopt;
    const auto assets = json->find("assets");
    if (assets == json->end() || !assets->is_object()) return std::nullopt;
    std::vector<PolyHavenAsset> rows;
    for (const auto& [id, row] : assets->items()) {
        try {
            if (auto asset = PolyHavenAsset::fromJson(id, row)) rows.push_back(std::move(*asset));
        } catch (const std::invalid_argument&) {
            // A damaged cached row is dropped like any other refused row.
        }
    }
    // A cache without one usable row counts as no cache, so it can neither be served as fresh nor
    // hide a failed fetch.
    if (rows.empty()) return std::nullopt;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.downloadCount > b.downloadCount; });
    return rows;
}

Task<std::vector<PolyHavenAsset>> PolyHavenCatalog::listing(PolyHavenAssetType type, Fetch fetch) {
    // The memo has no expiry: once filled, it answers for as long as the catalog lives.
    if (const auto memo = _memo.find(type); memo != _memo.end()) co_return memo->second;
    PolyHavenListingStore& store = storeOf(type);
    const PolyHavenListingRead read = co_await store.read();
    std::optional<std::vector<PolyHavenAsset>> cached = parse(read.json);
    const int64_t now = _now();
    bool fresh = false;
    if (read.json && read.json->is_object())
        if (const auto at = read.json->find("fetchedAt"); at != read.json->end() && at->is_number()) {
            const double fetchedAt = at->get<double>();
            // A listing fetched at 1,000,000,000 is fresh at 1,259,199,999 and stale one
            // millisecond later. Without a numeric fetchedAt it stays stale.
            fresh = std::isfinite(fetchedAt) && static_cast<double>(now) - std::trunc(fetchedAt) < kFreshForMs;
        }
    if (cached && fresh) {
        _memo[type] = *cached;
        co_return *cached;
    }
    std::vector<PolyHavenAsset> fetched;
    std::optional<std::string> failure;
    try {
        fetched = co_await fetch();
    } catch (const std::exception& error) {
        // With nothing to fall back on, the error goes to the caller and the memo stays empty, so
        // a later call tries again.
        if (!cached) throw;
        failure = error.what();
    }
    if (failure) {
        logWarning("PolyHavenCatalog", "serving the cached listing (" + *failure + ")");
        // The stale listing is memoised too, so this catalog does not ask the service again for
        // this type.
        _memo[type] = *cached;
        co_return *cached;
    }
    // An unreadable existing copy is left as it is; the fetched listing is still memoised and
    // returned.
    if (read.writable) {
        Json assets = Json::object();
        for (const auto& asset : fetched) assets[asset.id] = asset.toCachedRow();
        Json object = Json::object();
        object["fetchedAt"] = now;
        object["assets"] = std::move(assets);
        co_await store.write(std::move(object));
    }
    _memo[type] = fetched;
    co_return fetched;
}

}  // namespace vd
