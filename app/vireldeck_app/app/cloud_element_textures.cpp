#include "vireldeck_app/app/cloud_element_textures.h"

#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "services/elements/element_asset_store.h"
#include "services/elements/element_catalog_source.h"
#include "services/elements/element_tree_cache.h"
#include "services/elements/insert_element.h"
#include "engine/image/textures/material_texture_cache.h"
#include "state/services/account_providers.h"

namespace vd {

void installCloudElementTextures(ProviderContainer& container) {
    // The backend client is shared with the rest of the application; the rest lives for the process.
    auto source = std::make_shared<TessarynElementCatalogSource>(container.read(parseClientProvider));
    static ElementTreeCache cache;
    static ElementAssetStore store;
    MaterialTextureCache::setCloudTextureLoader([source](std::string id) -> Task<std::optional<QByteArray>> {
        try {
            Task<QByteArray> fetching = fetchElementImageBytesById(&cache, store, id, *source);
            co_return co_await fetching;
        } catch (const std::exception& error) {
            logDebug("[elements]", "cloud texture " + id + " unavailable: " + error.what());
        }
        co_return std::nullopt;
    });
}

}  // namespace vd
