#include "state/showcase/edit_scope/showcase_scene_fetch_bridge.h"

#include "state/showcase/scene/showcase_scene_providers.h"

namespace vd {

ShowcaseFutureAssetFetch readShowcaseFutureAssetFetch(ProviderContainer& providers) {
    return providers.read(showcaseAssetFetchProvider);
}

ShowcaseFutureSkyFetch readShowcaseFutureSkyFetch(ProviderContainer& providers) {
    return providers.read(showcaseSkyFetchProvider);
}

}  // namespace vd
