/*
 * Derives the Showcase frame and its companions from the catalog, the document's timeline and the
 * workspace. The catalog and two timeline settings give the stage; stage, timeline and pending
 * gesture values then give the shot and the focus mark. Several providers select a small struct
 * with equality, so a change outside its fields does not run them again. The two fetch functions
 * stand apart from this chain: they route an id to the online library or to the catalog's files
 * and answer with a future.
 */
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/scene/showcase_catalog_notifier.h"

#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "framework/storage/app_data_directory.h"
#include "state/environments/environment_providers.h"
#include "state/showcase/scene/showcase_view_timeline.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <algorithm>

namespace vd {

namespace {

// What the frame depends on in the workspace: selection, zoom, loop and hover do not re-evaluate it.
struct ShotInputs {
    int64_t playheadMs = 0;
    std::optional<ShowcasePendingCamera> pendingCamera{};
    std::optional<ShowcaseLensKey> pendingLens{};
    std::optional<ShowcaseBlurKey> pendingBlur{};

    bool operator==(const ShotInputs&) const = default;
};

// The only timeline settings the stage is made from. Edits elsewhere, such as a moved camera key,
// compare equal here and leave the stage alone.
struct StageInputs {
    std::string deviceId{};
    ShowcaseIconPlacement placement{};

    bool operator==(const StageInputs&) const = default;
};

// Leaves out the pending camera and lens, since neither has a part in the region blur.
struct RegionInputs {
    int64_t playheadMs = 0;
    std::optional<ShowcaseBlurKey> pendingBlur{};

    bool operator==(const RegionInputs&) const = default;
};

// Holds the playhead between 0 and the timeline's length: with a length of 4000, 5200 gives 4000
// and -10 gives 0. The inner max turns a negative length into 0, because std::clamp needs an upper
// bound that is not below the lower one.
double clampedTime(int64_t playheadMs, const ShowcaseTimeline& timeline) {
    return static_cast<double>(std::clamp<int64_t>(playheadMs, 0, std::max<int64_t>(0, timeline.settings.durationMs)));
}

ShowcaseAssetResult assetResultOf(const ShowcaseEnvResult& result) {
    switch (result.kind) {
        case ShowcaseEnvResult::Kind::ready:
            // A file without its entry cannot be described to the driver, so it is answered as not
            // found.
            if (result.entry) return ShowcaseAssetResult::readyAt(result.file, showcaseCatalogEntryOf(*result.entry));
            return ShowcaseAssetResult::notFound();
        case ShowcaseEnvResult::Kind::notFound:
            return ShowcaseAssetResult::notFound();
        case ShowcaseEnvResult::Kind::unreachable:
            return ShowcaseAssetResult::unreachable();
    }
    return ShowcaseAssetResult::unreachable();
}

}  // namespace

ShowcaseCatalogEntry showcaseCatalogEntryOf(const ShowcaseEnvironmentEntry& environment) {
    // The catalog part is copied first and the environment's own values are written over it.
    // Fields not assigned below, such as the source, keep what the catalog part holds.
    ShowcaseCatalogEntry entry = environment.catalog;
    entry.kind = ShowcaseAssetKind::environment;
    entry.label = environment.label;
    entry.format = environment.format;
    entry.intensity = environment.iblIntensity;
    entry.rotation = environment.rotation;
    entry.backdropGain = environment.backdropGain;
    entry.keyLight = environment.keyLight;
    return entry;
}

ShowcaseFocusMark showcaseFocusMarkAt(const ShowcaseTimeline& timeline, const ShowcaseStage& stage,
                                      const ShowcaseWorkspaceState& workspace) {
    // Pose, camera and lens are all sampled from this one view timeline at one time, so a running
    // gesture moves the mark too. The pose comes before the camera, which is evaluated against it.
    const ShowcaseTimeline view = showcaseViewTimeline(timeline, workspace);
    const double t = clampedTime(workspace.playheadMs, view);
    const ShowcasePoseKey pose = showcaseDevicePoseAt(view, t, stage);
    const ShowcaseCameraFrame camera = showcaseCameraAt(view, t, stage, pose);
    const ShowcaseLensKey lens = ShowcaseLensKey::sample(view.lens, t);
    const glm::dmat4 poseMatrix = showcasePoseMatrix(pose);
    // A focus point set on the lens is carried into the world through the pose matrix, so it moves
    // with the device. Without one, the focus is the point the camera frames.
    const glm::dvec3 focus = lens.focusPoint ? showcaseFocusWorld(poseMatrix, *lens.focusPoint) : camera.framedPoint;
    return ShowcaseFocusMark{camera.camera, focus, poseMatrix, lens};
}

const Provider<std::optional<ShowcaseAssetCatalog>> showcaseLatestCatalogProvider(
    [](Ref& ref) -> std::optional<ShowcaseAssetCatalog> { return ref.watch(showcaseCatalogProvider); });

// One store per catalog: a newer catalog makes a new store.
const Provider<std::shared_ptr<ShowcaseAssetStore>> showcaseCurrentAssetStoreProvider(
    [](Ref& ref) -> std::shared_ptr<ShowcaseAssetStore> {
        const std::optional<ShowcaseAssetCatalog>& catalog = ref.watch(showcaseLatestCatalogProvider);
        // Before the first catalog there is no store; showcaseAssetFetchProvider tests for this
        // null.
        if (!catalog) return nullptr;
        std::shared_ptr<ShowcaseRemoteRows> rows = ref.watch(showcaseRemoteRowsProvider);
        // The store is given the rows by reference, so its deleter holds them until the store
        // itself is deleted.
        return std::shared_ptr<ShowcaseAssetStore>(new ShowcaseAssetStore(*catalog, *rows),
                                                   [rows](ShowcaseAssetStore* store) { delete store; });
    });

const Provider<std::optional<ShowcaseTimeline>> showcaseTimelineProvider([](Ref& ref) {
    // Selects the one field, so other changes in the studio state do not reach the providers that
    // build on the timeline.
    return ref.watch(select(appIconStudioProvider, [](const AppIconStudioState& studio) { return studio.showcase; }));
});

const Provider<std::optional<ShowcaseStage>> showcaseStageProvider([](Ref& ref) -> std::optional<ShowcaseStage> {
    const std::optional<ShowcaseAssetCatalog>& catalog = ref.watch(showcaseLatestCatalogProvider);
    const StageInputs inputs = ref.watch(select(showcaseTimelineProvider, [](const std::optional<ShowcaseTimeline>& t) {
        // With no timeline the device id stays empty, which the test below turns into no stage.
        return t ? StageInputs{t->settings.deviceId, t->settings.iconPlacement} : StageInputs{};
    }));
    if (!catalog || inputs.deviceId.empty()) return std::nullopt;
    // The lookup gives null for a device the catalog does not list, and then there is no stage and
    // so no shot or focus mark.
    const ShowcaseCatalogEntry* entry = (*catalog)[inputs.deviceId];
    if (!entry) return std::nullopt;
    return showcaseStageInCatalog(catalog->entries(), *entry, inputs.placement);
});

const Provider<std::optional<ShowcaseShot>> showcaseShotProvider([](Ref& ref) -> std::optional<ShowcaseShot> {
    const std::optional<ShowcaseTimeline> timeline = ref.watch(showcaseTimelineProvider);
    const std::optional<ShowcaseStage> stage = ref.watch(showcaseStageProvider);
    const ShotInputs inputs = ref.watch(select(showcaseWorkspaceProvider, [](const ShowcaseWorkspaceState& w) {
        return ShotInputs{w.playheadMs, w.pendingCamera, w.pendingLens, w.pendingBlur};
    }));
    if (!timeline || !stage) return std::nullopt;
    // A fresh workspace state carries just the three pending values, which are all that
    // showcaseViewTimeline reads. The playhead goes to the evaluator separately.
    ShowcaseWorkspaceState pending;
    pending.pendingCamera = inputs.pendingCamera;
    pending.pendingLens = inputs.pendingLens;
    pending.pendingBlur = inputs.pendingBlur;
    // The evaluator clamps the time itself.
    return evaluateShowcase(showcaseViewTimeline(*timeline, pending), static_cast<double>(inputs.playheadMs), *stage);
});

const Provider<std::optional<ShowcaseFocusMark>> showcaseFocusMarkProvider(
    [](Ref& ref) -> std::optional<ShowcaseFocusMark> {
        const std::optional<ShowcaseTimeline> timeline = ref.watch(showcaseTimelineProvider);
        const std::optional<ShowcaseStage> stage = ref.watch(showcaseStageProvider);
        const ShowcaseWorkspaceState workspace = ref.watch(showcaseWorkspaceProvider);
        if (!timeline || !stage) return std::nullopt;
        return showcaseFocusMarkAt(*timeline, *stage, workspace);
    });

const Provider<std::optional<ShowcaseBlurKey>> showcaseRegionBlurProvider(
    [](Ref& ref) -> std::optional<ShowcaseBlurKey> {
        const std::optional<ShowcaseTimeline> timeline = ref.watch(showcaseTimelineProvider);
        // Returns before the workspace is watched, so in the other blur modes a moving playhead
        // does not concern this provider.
        if (!timeline || timeline->settings.blurMode != ShowcaseBlurMode::region) return std::nullopt;
        const RegionInputs inputs = ref.watch(select(showcaseWorkspaceProvider, [](const ShowcaseWorkspaceState& w) {
            return RegionInputs{w.playheadMs, w.pendingBlur};
        }));
        // A pending blur wins at any playhead time. Only without one is the track sampled, at the
        // clamped time because no evaluator stands in between here.
        if (inputs.pendingBlur) return inputs.pendingBlur;
        return ShowcaseBlurKey::sample(timeline->blur, clampedTime(inputs.playheadMs, *timeline));
    });

const Provider<bool> showcaseFoldsProvider([](Ref& ref) {
    const std::optional<ShowcaseStage>& stage = ref.watch(showcaseStageProvider);
    return stage && (stage->hinge || stage->lid);
});

const Provider<bool> showcaseHasCoverScreenProvider([](Ref& ref) {
    const std::optional<ShowcaseStage>& stage = ref.watch(showcaseStageProvider);
    return stage && stage->outerScreen.has_value();
});

const Provider<std::shared_ptr<ShowcaseSkyStore>> showcaseSkyStoreProvider([](Ref& ref) {
    // Read rather than watched: a change of the client's provider does not rebuild the store,
    // which keeps the client it was made with.
    std::shared_ptr<PolyHavenClient> client = ref.read(polyHavenClientProvider);
    // The store refers to the client: it keeps it alive as long as it lives.
    return std::shared_ptr<ShowcaseSkyStore>(new ShowcaseSkyStore(*client, AppDataDirectory::resolveNow()),
                                             [client](ShowcaseSkyStore* store) { delete store; });
});

const Provider<std::shared_ptr<ShowcasePolyHavenEnvStore>> showcasePolyHavenEnvStoreProvider([](Ref& ref) {
    std::shared_ptr<PolyHavenClient> client = ref.read(polyHavenClientProvider);
    return std::shared_ptr<ShowcasePolyHavenEnvStore>(
        new ShowcasePolyHavenEnvStore(*client, AppDataDirectory::resolveNow()),
        [client](ShowcasePolyHavenEnvStore* store) { delete store; });
});

const FutureProvider<std::vector<ShowcasePolyHavenEnvRecord>> showcasePolyHavenEnvsProvider(
    [](Ref& ref) -> Task<std::vector<ShowcasePolyHavenEnvRecord>> {
        std::shared_ptr<ShowcasePolyHavenEnvStore> store = ref.watch(showcasePolyHavenEnvStoreProvider);
        co_return store->list();
    });

const Provider<ShowcaseAssetFetch> showcaseAssetFetchProvider([](Ref& ref) {
    std::shared_ptr<ShowcaseAssetStore> assets = ref.watch(showcaseCurrentAssetStoreProvider);
    std::shared_ptr<ShowcasePolyHavenEnvStore> online = ref.watch(showcasePolyHavenEnvStoreProvider);
    // The function owns both stores through its captures. A copy handed out earlier goes on
    // working with its old store after a newer catalog has made another one.
    return ShowcaseAssetFetch([assets, online](const std::string& id) -> QFuture<ShowcaseAssetResult> {
        // Online ids are sorted out first, so they can be fetched even before a catalog has
        // loaded. Their result is converted, so the driver gets one result type for both sources.
        if (isShowcasePolyHavenEnv(id)) return online->ensure(id).then(assetResultOf);
        // No catalog has loaded yet: the driver shows the asset as offline and asks again later.
        if (!assets) return QtFuture::makeReadyFuture(ShowcaseAssetResult::unreachable());
        return assets->ensure(id);
    });
});

const Provider<ShowcaseSkyFetch> showcaseSkyFetchProvider([](Ref& ref) {
    std::shared_ptr<ShowcaseSkyStore> skies = ref.watch(showcaseSkyStoreProvider);
    return ShowcaseSkyFetch(
        [skies](const std::string& environmentId,
                const std::optional<ShowcaseCatalogEntry>& entry) -> QFuture<std::optional<QByteArray>> {
            // The id decides the source: an online environment takes its asset id from the id
            // itself and ignores the entry, while any other needs the entry's source. The same
            // flag is passed to the sky store along with the source.
            const bool online = isShowcasePolyHavenEnv(environmentId);
            std::optional<std::string> source;
            if (online)
                source = showcasePolyHavenAssetIdOf(environmentId);
            else if (entry)
                source = entry->source;
            // Nothing to make a sky from, for example a catalog id without an entry: the answer is
            // ready at once and empty.
            if (!source) return QtFuture::makeReadyFuture(std::optional<QByteArray>());
            return skies->ensure(*source, online);
        });
});

}  // namespace vd
