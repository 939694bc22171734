#include "services/elements/insert_element.h"

#include "services/elements/element_asset_store.h"
#include "services/elements/element_catalog_source.h"
#include "services/elements/element_tree_cache.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

std::optional<ElementAssetInfo> cachedDescription(ElementTreeCache* cache, const std::string& id) {
    if (!cache) return std::nullopt;
    const std::optional<Json> stored = cache->read("asset", id, "en");
    std::optional<ElementAssetInfo> info = stored ? ElementAssetInfo::fromJson(*stored) : std::nullopt;
    if (!info || info->id != id) return std::nullopt;
    return info;
}

Task<ElementAssetInfo> describe(ElementTreeCache* cache, const std::string& id, ElementCatalogSource& source) {
    std::optional<std::vector<ElementAssetInfo>> answered;
    try {
        Task<std::vector<ElementAssetInfo>> asking = source.get({id});
        answered = co_await asking;
    } catch (const std::exception&) {
    }
    if (!answered) {
        if (std::optional<ElementAssetInfo> cached = cachedDescription(cache, id)) co_return *cached;
        throw ElementInsertException("offline");
    }
    for (const ElementAssetInfo& info : *answered) {
        if (info.id != id) continue;
        if (cache) cache->write("asset", id, "en", info.toJson());
        co_return info;
    }
    throw ElementInsertException("not_found");
}

}  // namespace

Task<QByteArray> fetchElementImageBytesById(ElementTreeCache* cache, ElementAssetStore& store, std::string id,
                                            ElementCatalogSource& source) {
    Task<ElementAssetInfo> describing = describe(cache, id, source);
    const ElementAssetInfo info = co_await describing;
    if (info.kind != ElementKind::image || (info.format != "png" && info.format != "jpeg"))
        throw ElementInsertException("unsupported_kind");
    std::optional<QByteArray> bytes;
    try {
        Task<std::optional<QByteArray>> reading = store.assetBytes(info);
        bytes = co_await reading;
    } catch (const ElementInsertException&) {
        throw;
    } catch (const std::exception&) {
    }
    if (!bytes) throw ElementInsertException("asset_unavailable");
    co_return *bytes;
}

}  // namespace vd
