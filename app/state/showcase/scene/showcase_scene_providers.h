// The derived providers that turn the Showcase of the active AppIcon document into what the
// viewport, inspector and timeline show: the timeline, the device's stage, the frame at the
// playhead with the pending gesture values laid over it, the focus mark, the region blur and two
// device flags; and the functions through which the scene driver fetches model, environment and
// sky files.
#pragma once

#include "framework/providers/providers.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_record.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_store.h"
#include "services/polyhaven/stores/showcase_sky_store.h"
#include "services/showcase/asset_store/showcase_asset_result.h"
#include "services/showcase/asset_store/showcase_asset_store.h"
#include "services/showcase/camera/showcase_focus_mark.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/scene/showcase_shot.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "state/showcase/workspace/showcase_workspace_state.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// Fetches the file of a model or environment by catalog id ("ph:" ids from the online library).
using ShowcaseAssetFetch = std::function<QFuture<ShowcaseAssetResult>(const std::string& id)>;
// The visible sky of an environment, as KTX bytes; none when it has no sky or it cannot be made.
using ShowcaseSkyFetch = std::function<QFuture<std::optional<QByteArray>>(
    const std::string& environmentId, const std::optional<ShowcaseCatalogEntry>& entry)>;

// What the scene providers take from the catalog holders: the latest catalog that has loaded and
// the asset store made with it; none before the first load.
extern const Provider<std::optional<ShowcaseAssetCatalog>> showcaseLatestCatalogProvider;
extern const Provider<std::shared_ptr<ShowcaseAssetStore>> showcaseCurrentAssetStoreProvider;

extern const Provider<std::optional<ShowcaseTimeline>> showcaseTimelineProvider;
extern const Provider<std::optional<ShowcaseStage>> showcaseStageProvider;
extern const Provider<std::optional<ShowcaseShot>> showcaseShotProvider;
extern const Provider<std::optional<ShowcaseFocusMark>> showcaseFocusMarkProvider;
extern const Provider<std::optional<ShowcaseBlurKey>> showcaseRegionBlurProvider;
// The device folds (a hinge) or has a laptop lid.
extern const Provider<bool> showcaseFoldsProvider;
extern const Provider<bool> showcaseHasCoverScreenProvider;

extern const Provider<std::shared_ptr<ShowcaseSkyStore>> showcaseSkyStoreProvider;
extern const Provider<std::shared_ptr<ShowcasePolyHavenEnvStore>> showcasePolyHavenEnvStoreProvider;
// The online environments baked on disk; the inspector invalidates it after a new bake.
extern const FutureProvider<std::vector<ShowcasePolyHavenEnvRecord>> showcasePolyHavenEnvsProvider;
extern const Provider<ShowcaseAssetFetch> showcaseAssetFetchProvider;
extern const Provider<ShowcaseSkyFetch> showcaseSkyFetchProvider;

// The focus mark of the view timeline at the playhead (clamped to the length).
ShowcaseFocusMark showcaseFocusMarkAt(const ShowcaseTimeline& timeline, const ShowcaseStage& stage,
                                      const ShowcaseWorkspaceState& workspace);
// The catalog form of an online environment, as the asset store answers catalog environments.
ShowcaseCatalogEntry showcaseCatalogEntryOf(const ShowcaseEnvironmentEntry& environment);

}  // namespace vd
