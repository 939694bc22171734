/*
 * Checks the providers that turn a document's timeline, the catalog and the workspace state into
 * what the showcase draws: stage, shot, focus mark and region blur. The fixture replaces the
 * timeline and the catalog with settable holders, and the tests move the playhead or set pending
 * values on the workspace and read the derived providers again. Expected values mostly come from
 * calling the evaluation functions directly, so the tests pin down which inputs are used, not the
 * camera maths. The last test covers where asset and sky requests are sent, using stores over a
 * temporary folder and a source that has no files.
 */
#include "state/showcase/scene/showcase_scene_providers.h"

#include "framework/providers/provider_container.h"
#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "state/showcase/scene/showcase_view_timeline.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "services/polyhaven/stores/showcase_kept_cube.h"
#include "support/ktx_cube.h"
#include "support/shipped_showcase_catalog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vd {
namespace {

// The document's Showcase and the loaded catalog as the test sets them.
template <typename T>
class Holder : public Notifier<std::optional<T>> {
  public:
    // Starts empty, which stands for a document without a Showcase or a catalog that has not
    // loaded.
    std::optional<T> build(Ref&) override { return std::nullopt; }
    // The base class depends on T, so setState is found only through this.
    void set(std::optional<T> value) { this->setState(std::move(value)); }
};
// Both holders keep their state in the container that reads them, so each fixture starts with both
// of them empty.
const NotifierProvider<Holder<ShowcaseTimeline>> documentShowcase;
const NotifierProvider<Holder<ShowcaseAssetCatalog>> loadedCatalog;

// Answers no file for any asset and remembers what was asked.
class NoFilesSource : public HdriSource {
  public:
    // Lists the ids in the order they were requested, so an empty list proves that a request never
    // got as far as the online source.
    std::vector<std::string> asked;
    Task<std::optional<HdriFileRef>> hdriFile(std::string assetId, PolyHavenResolution) override {
        asked.push_back(assetId);
        co_return std::nullopt;
    }
    Task<QByteArray> download(std::string) override { co_return QByteArray(); }
};

// Orbit, device and blur each have a key at 0 and one at 6000, the full duration. The blur centre,
// for example, runs from 0.2 to 0.8, so a sample taken at the wrong time gives a different value.
ShowcaseTimeline orbitTimeline() {
    ShowcaseTimeline timeline;
    timeline.settings.durationMs = 6000;
    ShowcaseOrbitKey start, end;
    end.yawDeg = 60;
    end.distanceM = 0.6;
    timeline.orbit = {{0, start}, {6000, end}};
    ShowcasePoseKey turned;
    turned.yawDeg = 30;
    timeline.device = {{0, {}}, {6000, turned}};
    ShowcaseBlurKey left, right;
    left.rawCx = 0.2;
    right.rawCx = 0.8;
    timeline.blur = {{0, left}, {6000, right}};
    return timeline;
}

template <typename T>
T await(QFuture<T> future) {
    // The coroutines under test may need this thread's event loop to go on, so the wait processes
    // events instead of blocking.
    QElapsedTimer clock;
    clock.start();
    while (!future.isFinished() && clock.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_TRUE(future.isFinished());
    return future.result();
}

// The order of the members is needed: the stores are built on source and on the folder of appData,
// and providers hands out those same stores. Members are destroyed in reverse, so the folder goes
// last.
struct Fixture {
    QTemporaryDir appData;
    NoFilesSource source;
    std::shared_ptr<ShowcaseSkyStore> skies =
        std::make_shared<ShowcaseSkyStore>(source, std::filesystem::path(appData.path().toStdString()));
    std::shared_ptr<ShowcasePolyHavenEnvStore> online =
        std::make_shared<ShowcasePolyHavenEnvStore>(source, std::filesystem::path(appData.path().toStdString()));
    // The timeline and catalog overrides watch the holders, so setting a holder later updates
    // everything derived from it. The catalog's asset store is null in every test here.
    ProviderContainer providers{{
        showcaseTimelineProvider.overrideWith([](Ref& ref) { return ref.watch(documentShowcase); }),
        showcaseLatestCatalogProvider.overrideWith([](Ref& ref) { return ref.watch(loadedCatalog); }),
        showcaseCurrentAssetStoreProvider.overrideWith([](Ref&) { return std::shared_ptr<ShowcaseAssetStore>(); }),
        showcaseSkyStoreProvider.overrideWithValue(skies),
        showcasePolyHavenEnvStoreProvider.overrideWithValue(online),
    }};
    ShowcaseWorkspaceNotifier& workspace = providers.notifier(showcaseWorkspaceProvider);

    // Without a catalog the holder simply stays empty, which is the state before the first load.
    explicit Fixture(std::optional<ShowcaseTimeline> timeline = orbitTimeline(), bool withCatalog = true) {
        providers.notifier(documentShowcase).set(std::move(timeline));
        if (withCatalog) providers.notifier(loadedCatalog).set(test::shippedShowcaseCatalog());
    }
    // This and stage() dereference an optional, so call them only in a fixture that has a timeline
    // and, for the stage, a catalog that knows its device.
    const ShowcaseTimeline& timeline() { return *providers.read(showcaseTimelineProvider); }
    const ShowcaseStage& stage() { return *providers.read(showcaseStageProvider); }
};

TEST(ShowcaseSceneProvidersTest, StageAndDeviceFlagsFollowTheDeviceAndTheCatalog) {
    struct Case {
        const char* device;
        bool catalog;
        bool stage, folds, cover;
    };
    // The flags are separate: macbook_pro folds but has no cover screen, while phone_duo has both.
    // An unknown device and a missing catalog end the same way, with no stage, no shot and both
    // flags false.
    for (const Case& c : std::vector<Case>{{"phone_island", true, true, false, false},
                                           {"phone_duo", true, true, true, true},
                                           {"macbook_pro", true, true, true, false},
                                           {"no_such_device", true, false, false, false},
                                           {"phone_duo", false, false, false, false}}) {
        SCOPED_TRACE(std::string(c.device) + (c.catalog ? "" : " without a catalog"));
        ShowcaseTimeline timeline = orbitTimeline();
        timeline.settings.deviceId = c.device;
        Fixture f(timeline, c.catalog);
        EXPECT_EQ(f.providers.read(showcaseStageProvider).has_value(), c.stage);
        EXPECT_EQ(f.providers.read(showcaseFoldsProvider), c.folds);
        EXPECT_EQ(f.providers.read(showcaseHasCoverScreenProvider), c.cover);
        EXPECT_EQ(f.providers.read(showcaseShotProvider).has_value(), c.stage);
    }
    // The catalog is loaded here, so the missing timeline alone has to be enough to leave all four
    // values empty.
    Fixture none(std::nullopt);
    EXPECT_FALSE(none.providers.read(showcaseStageProvider));
    EXPECT_FALSE(none.providers.read(showcaseShotProvider));
    EXPECT_FALSE(none.providers.read(showcaseFocusMarkProvider));
    EXPECT_FALSE(none.providers.read(showcaseRegionBlurProvider));
}

TEST(ShowcaseSceneProvidersTest, APendingFreeCameraHoldsAtEveryPlayheadUntilDropped) {
    Fixture f;
    ShowcaseFreeKey free;
    free.position = {0.3, 0.2, 0.5};
    free.target = {0.0, 0.05, 0.0};
    f.workspace.setPendingCamera(free);
    // The expected shot comes from a copy of the document switched to the free camera with a
    // single key at 0. One key has nothing to blend with, so the camera holds at 0, 2500 and 6000
    // alike while the device still turns.
    ShowcaseTimeline expected = f.timeline();
    expected.settings.cameraMode = ShowcaseCameraMode::free;
    expected.free = {{0, free}};
    for (int64_t t : {0, 2500, 6000}) {
        SCOPED_TRACE(t);
        f.workspace.advanceTo(t);
        EXPECT_EQ(*f.providers.read(showcaseShotProvider), evaluateShowcase(expected, t, f.stage()));
    }
    EXPECT_EQ(f.timeline().settings.cameraMode, ShowcaseCameraMode::orbit);  // the document is untouched
    f.workspace.clearPendingCamera();
    // The playhead is still at 6000 from the last round of the loop, so that is the time to
    // evaluate.
    EXPECT_EQ(*f.providers.read(showcaseShotProvider), evaluateShowcase(f.timeline(), 6000, f.stage()));
    // Makes sure that the two cameras really give different shots. Otherwise the check above would
    // pass even if the pending camera had never been dropped.
    EXPECT_NE(*f.providers.read(showcaseShotProvider), evaluateShowcase(expected, 6000, f.stage()));
}

TEST(ShowcaseSceneProvidersTest, ViewTimelineLaysPendingValuesOverWholeTracks) {
    const ShowcaseTimeline timeline = orbitTimeline();
    ShowcaseWorkspaceState workspace;
    ShowcaseOrbitKey orbit;
    orbit.yawDeg = -40;
    workspace.pendingCamera = orbit;
    workspace.pendingLens = ShowcaseLensKey{};
    ShowcaseTimeline view = showcaseViewTimeline(timeline, workspace);
    // The two document keys are replaced by one at 0 instead of being joined by a third, so the
    // view at 5000 gives the pending yaw of -40 and no blend with the keys at 0 and 6000.
    EXPECT_EQ(view.orbit, (ShowcaseTrack<ShowcaseOrbitKey>{{0, orbit, ShowcaseEasing::ease()}}));
    EXPECT_EQ(view.lens.size(), 1u);
    // A track with nothing pending comes through unchanged.
    EXPECT_EQ(view.blur, timeline.blur);
    EXPECT_EQ(std::get<ShowcaseOrbitKey>(showcaseCameraKeyAt(view, 5000)), orbit);
    // Without anything pending the gesture starts from the keys of the camera mode in use.
    EXPECT_EQ(std::get<ShowcaseOrbitKey>(showcaseCameraKeyAt(timeline, 3000)),
              ShowcaseOrbitKey::sample(timeline.orbit, 3000));
    // The orbit keys are still in the timeline and no free keys were added, yet the answer is a
    // free key: the mode decides the type, not which track has keys.
    ShowcaseTimeline freeMode = timeline;
    freeMode.settings.cameraMode = ShowcaseCameraMode::free;
    EXPECT_TRUE(std::holds_alternative<ShowcaseFreeKey>(showcaseCameraKeyAt(freeMode, 3000)));
}

TEST(ShowcaseSceneProvidersTest, FocusMarkFollowsThePendingPointOrTheCameraTarget) {
    Fixture f;
    ShowcaseLensKey lens;
    // The point is given relative to the device. The mark therefore has to move with the device
    // pose, which differs between 0 and 3000.
    lens.focusPoint = glm::dvec3(0.01, 0.03, 0.004);
    f.workspace.setPendingLens(lens);
    for (int64_t t : {0, 3000}) {
        SCOPED_TRACE(t);
        f.workspace.advanceTo(t);
        const ShowcaseFocusMark mark = *f.providers.read(showcaseFocusMarkProvider);
        // The pose is sampled from the document at the same time as the playhead, then used for
        // both the mark's pose and its focus in the world.
        const glm::dmat4 pose = showcasePoseMatrix(ShowcasePoseKey::sample(f.timeline().device, t));
        EXPECT_EQ(mark.pose, pose);
        EXPECT_EQ(mark.focusWorld, showcaseFocusWorld(pose, *lens.focusPoint));
        EXPECT_EQ(mark.lens, lens);
    }
    f.workspace.clearPendingLens();
    // With no pending point the mark falls back to the point the camera frames. The playhead is
    // still at 3000 from the loop.
    const ShowcaseFocusMark onTarget = *f.providers.read(showcaseFocusMarkProvider);
    const ShowcasePoseKey pose = ShowcasePoseKey::sample(f.timeline().device, 3000);
    EXPECT_EQ(onTarget.focusWorld, showcaseCameraAt(f.timeline(), 3000, f.stage(), pose).framedPoint);
    // Past the end the mark stays where it is at the end.
    f.workspace.advanceTo(6000);
    // Kept as a copy, so that moving the playhead cannot change the value it is compared with.
    const ShowcaseFocusMark atEnd = *f.providers.read(showcaseFocusMarkProvider);
    f.workspace.advanceTo(9000);
    EXPECT_EQ(*f.providers.read(showcaseFocusMarkProvider), atEnd);
}

TEST(ShowcaseSceneProvidersTest, RegionBlurOnlyInRegionModePendingFirst) {
    ShowcaseBlurKey pending;
    pending.rawCx = 0.4;
    pending.rawRadius = 0.9;
    Fixture focusMode;
    focusMode.workspace.setPendingBlur(pending);
    // The blur mode is left at its default here, and a pending blur key alone does not switch
    // region blur on.
    EXPECT_FALSE(focusMode.providers.read(showcaseRegionBlurProvider));

    ShowcaseTimeline timeline = orbitTimeline();
    timeline.settings.blurMode = ShowcaseBlurMode::region;
    Fixture f(timeline);
    // The playhead is past the 6000 ms duration, so the track is sampled at 6000 and gives its
    // last key, with the centre at 0.8.
    f.workspace.advanceTo(9000);
    EXPECT_EQ(*f.providers.read(showcaseRegionBlurProvider), ShowcaseBlurKey::sample(timeline.blur, 6000));
    // The pending key takes the place of the sampled one as a whole, whatever the playhead says.
    f.workspace.setPendingBlur(pending);
    EXPECT_EQ(*f.providers.read(showcaseRegionBlurProvider), pending);
}

TEST(ShowcaseSceneProvidersTest, OnlyThePlayheadAndPendingValuesMakeANewFrame) {
    Fixture f;
    int frames = 0;
    // The listener hears changes only and is not called for the value present when it subscribes,
    // so the count starts at 0.
    auto subscription = f.providers.listen(showcaseShotProvider, [&](const std::optional<ShowcaseShot>&) { ++frames; });
    // These three calls change the workspace state, which the shot is derived from, but the shot
    // itself stays equal and its listeners are not told. Without that, selecting a key or zooming
    // the timeline would draw the scene again.
    f.workspace.select({ShowcaseTrackId::camera, 0});
    f.workspace.setZoom(3);
    f.workspace.setFocusEditing(true);
    EXPECT_EQ(frames, 0);
    f.workspace.advanceTo(1500);
    EXPECT_EQ(frames, 1);
    ShowcaseLensKey lens;
    lens.fStop = 1.4;
    f.workspace.setPendingLens(lens);
    EXPECT_EQ(frames, 2);
}

TEST(ShowcaseSceneProvidersTest, FetchesGoToTheStoreTheIdBelongsTo) {
    Fixture f;
    const ShowcaseAssetFetch fetch = f.providers.read(showcaseAssetFetchProvider);
    // No catalog store yet: a catalog id is offline for now and never reaches the online library.
    EXPECT_EQ(await(fetch("env_daylight")).kind, ShowcaseAssetResult::Kind::unreachable);
    EXPECT_TRUE(f.source.asked.empty());
    // The "ph:" prefix picks the online library and is cut off before the source is asked, so
    // "ph:misty_pines" arrives as "misty_pines". The source has no file, hence no ready result.
    EXPECT_NE(await(fetch("ph:misty_pines")).kind, ShowcaseAssetResult::Kind::ready);
    EXPECT_EQ(f.source.asked, std::vector<std::string>{"misty_pines"});

    // Skies: an online id asks for its normalised sky; a catalog environment for its source's raw
    // sky, and one without a source has none.
    const ShowcaseSkyFetch sky = f.providers.read(showcaseSkyFetchProvider);
    // A file stream does not create folders, so the folder has to exist before the skies are
    // written.
    std::filesystem::create_directories(f.skies->folder());
    // The two cubes differ in their fill letter, so comparing the bytes tells which of the two
    // files was answered.
    const QByteArray normalised = test::ktxCube(4, 3, 'n'), raw = test::ktxCube(4, 3, 'r');
    // Both forms of one sky are placed in the store's folder beforehand, which lets the fetches
    // below be answered even though the source has nothing to download.
    for (const auto& [scaled, ktx] : {std::pair(true, normalised), std::pair(false, raw)}) {
        const std::string base = ShowcaseSkyStore::baseNameOf("misty_pines", scaled);
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the whole file is there for the fetch.
        std::ofstream(f.skies->folder() / showcaseCubeFileName(base, ktx), std::ios::binary) << ktx.toStdString();
    }
    ShowcaseCatalogEntry daylight;
    daylight.id = "env_daylight";
    daylight.kind = ShowcaseAssetKind::environment;
    EXPECT_EQ(await(sky("env_daylight", daylight)), std::nullopt);
    EXPECT_EQ(await(sky("env_daylight", std::nullopt)), std::nullopt);
    // Only the source changes between the two daylight requests, and with it the answer goes from
    // none to the raw cube. The scaled form is kept for the "ph:" id below.
    daylight.source = "misty_pines";
    EXPECT_EQ(await(sky("env_daylight", daylight)), raw);
    EXPECT_EQ(await(sky("ph:misty_pines", std::nullopt)), normalised);

    // A sky kept under its bare name that is no sky at all is not answered, and goes.
    const std::filesystem::path bare = f.skies->folder() / (ShowcaseSkyStore::baseNameOf("dusk", true) + ".ktx");
    std::ofstream(bare) << "not a sky";
    EXPECT_EQ(await(sky("ph:dusk", std::nullopt)), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(bare));
}

}  // namespace
}  // namespace vd
