#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include "state/showcase/scene/showcase_scene_providers.h"

#include <optional>

namespace vd {

const FutureProvider<ShowcaseAssetCatalog> showcaseReadyCatalogProvider([](Ref& ref) -> Task<ShowcaseAssetCatalog> {
    const std::optional<ShowcaseAssetCatalog> latest = ref.watch(showcaseLatestCatalogProvider);
    if (latest) co_return *latest;
    co_return ShowcaseAssetCatalog::bundled();
});

const Provider<ShowcaseIconRender> showcaseIconRenderProvider([](Ref&) {
    return ShowcaseIconRender([](int) -> Task<QImage> { co_return QImage(); });
});

}  // namespace vd
