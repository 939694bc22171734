// The scene providers and the scene driver each name their fetch functions ShowcaseAssetFetch and
// ShowcaseSkyFetch, one over QFuture and one over Task, so no file can include both headers. This
// header names the future-based ones apart and re-declares the scene providers that code beside
// a driver reads.
#pragma once

#include "framework/providers/provider_container.h"
#include "framework/providers/providers.h"
#include "services/showcase/asset_store/showcase_asset_result.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/scene/showcase_shot.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <optional>
#include <string>

namespace vd {

using ShowcaseFutureAssetFetch = std::function<QFuture<ShowcaseAssetResult>(const std::string& id)>;
using ShowcaseFutureSkyFetch = std::function<QFuture<std::optional<QByteArray>>(
    const std::string& environmentId, const std::optional<ShowcaseCatalogEntry>& entry)>;

ShowcaseFutureAssetFetch readShowcaseFutureAssetFetch(ProviderContainer& providers);
ShowcaseFutureSkyFetch readShowcaseFutureSkyFetch(ProviderContainer& providers);

// Declared with the scene providers.
extern const Provider<std::optional<ShowcaseTimeline>> showcaseTimelineProvider;
extern const Provider<std::optional<ShowcaseShot>> showcaseShotProvider;
extern const Provider<std::optional<ShowcaseBlurKey>> showcaseRegionBlurProvider;
extern const Provider<bool> showcaseFoldsProvider;

}  // namespace vd
