/*
 * Builds provider overrides that replace the latest catalog with the bundled one and answer asset
 * fetches from local folders, with futures that are already finished.
 */
#include "local_assets_fixture.h"

#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "state/showcase/scene/showcase_scene_providers.h"

#include <QFuture>

#include <filesystem>

namespace vd {

std::vector<Override> localShowcaseAssetOverrides() {
    const ShowcaseAssetCatalog catalog = ShowcaseAssetCatalog::bundledFrom(VD_TEST_SHOWCASE_CATALOG);
    return {
        showcaseLatestCatalogProvider.overrideWithValue(std::optional<ShowcaseAssetCatalog>(catalog)),
        showcaseAssetFetchProvider.overrideWithValue(ShowcaseAssetFetch([catalog](const std::string& id) {
            const ShowcaseCatalogEntry* entry = catalog[id];
            if (!entry) return QtFuture::makeReadyFuture(ShowcaseAssetResult::notFound());
            std::filesystem::path file = std::filesystem::path(VD_TEST_SHOWCASE_MODELS) / (id + ".glb");
            // For an id "x" the model x.glb is tried first, then the environment x/x_ibl.ktx.
            if (!std::filesystem::exists(file))
                file = std::filesystem::path(VD_TEST_SHOWCASE_ENVS) / id / (id + "_ibl.ktx");
            if (!std::filesystem::exists(file)) return QtFuture::makeReadyFuture(ShowcaseAssetResult::notFound());
            return QtFuture::makeReadyFuture(ShowcaseAssetResult::readyAt(file, *entry));
        })),
    };
}

}  // namespace vd
