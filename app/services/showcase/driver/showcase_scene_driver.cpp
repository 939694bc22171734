/*
 * Brings the scene a renderer holds to what a shot asks for, then shows it. A shot enters through
 * present, which keeps one loop running and lets the newest waiting shot replace an older one, or
 * through applyScene, which a render uses and which lets the loop finish first. Both reach
 * applySteps, which compares the shot with a record of what the renderer was last sent and sends
 * the differences. The work is coroutines that hold the shared Impl, so after a wait the steps
 * check whether the driver was disposed or the shot replaced. Forgetting the record makes the next
 * shot send the scene again.
 */
#include "services/showcase/driver/showcase_scene_driver.h"

#include "framework/async/one_shot_gate.h"
#include "framework/io/file_identity.h"
#include "framework/logging/log.h"
#include "services/showcase/catalog/showcase_catalog_row.h"
#include "services/showcase/driver/showcase_backdrop_fill.h"
#include "services/showcase/driver/showcase_decoy_apps.h"
#include "services/showcase/driver/showcase_kept_asset_read.h"
#include "services/showcase/driver/showcase_screen_picture.h"
#include "services/showcase/media/showcase_screen_feed.h"
#include "services/showcase/media/showcase_screen_proxies.h"
#include "services/showcase/media/showcase_video_fit.h"
#include "services/showcase/renderer/showcase_cover_pixels.h"
#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_stage.h"

#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

namespace vd {
namespace {

// Limits for a frame decoded for the live view: 921600 pixels is 1280 by 720. An export passes 0
// for both instead.
constexpr int64_t kLiveMaxEdge = 1280;
constexpr int64_t kLiveMaxPixels = 921600;

// Keys are compared as text, so a number must be written the same way each time: to_chars gives
// the shortest digits that read back as the same double. Minus zero equals zero here and is
// written "0", so -0.0 and 0.0 make one key. The 32 bytes hold the longest such double, 24
// characters.
std::string shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    return std::string(buffer, result.ptr);
}

std::optional<ShowcaseUiPlane> uiPlaneOf(const std::optional<ShowcaseScreenGeometry>& geometry) {
    if (!geometry) return std::nullopt;
    return showcaseUiPlaneOf(geometry->center, geometry->normal, geometry->up, geometry->height, geometry->width);
}

std::optional<ShowcaseSlotRect> slotRectOf(const std::optional<QRectF>& box) {
    if (!box) return std::nullopt;
    return ShowcaseSlotRect{box->left(), box->top(), box->right(), box->bottom()};
}

// Holds the surfaces as well as the id, so a finish whose colours change under the same id is sent
// again. Id "black" with one node "Body" of colour 255, roughness 0.5 and metallic 1 gives
// "black|Body 255 0.5 1".
std::string finishKeyOf(const ShowcaseFinish& finish) {
    std::string key = finish.id;
    for (const auto& [node, surface] : finish.surfaces) {
        key.append("|").append(node).append(" ").append(std::to_string(surface.color)).append(" ");
        key.append(shortest(surface.roughness)).append(" ").append(shortest(surface.metallic));
    }
    return key;
}

// Without a catalog entry the asset carries just its id and bytes. A device counts as folding when
// it has both an inner screen and a hinge; with one of them missing it falls through to the lid
// check. The node names must match those inside the model files.
ShowcaseDeviceAsset deviceAssetOf(const std::string& id, QByteArray bytes, const ShowcaseCatalogEntry* entry) {
    ShowcaseDeviceAsset asset;
    asset.id = id;
    asset.modelBytes = std::move(bytes);
    if (!entry) return asset;
    if (entry->innerScreen && entry->hinge) {
        asset.screenNodes = {"ScreenInnerL", "ScreenInnerR"};
        asset.outerScreenNode = "ScreenOuter";
        asset.foldNode = "LeafFront";
        asset.hinge = entry->hinge;
        asset.spineNode = "Spine";
        asset.innerUiPlane = uiPlaneOf(entry->innerScreen);
        asset.screenUiPlane = uiPlaneOf(entry->screen);
    } else if (entry->lidRig) {
        asset.foldNode = "LidPivot";
        asset.laptopLid = entry->lidRig;
        asset.lidScreenPlane = uiPlaneOf(entry->screen);
    }
    return asset;
}

// What the environment and key light were last set from. The numbers are compared exactly, so the
// smallest change of intensity or rotation sets both again.
struct EnvironmentKey {
    std::string id{};
    double intensity = 0;
    double rotationDeg = 0;
    std::optional<std::string> keyDirection{};
    std::optional<double> keyIntensity{};
    std::optional<double> keySoftness{};
    std::optional<uint32_t> keyColor{};
    bool operator==(const EnvironmentKey&) const = default;
};

EnvironmentKey environmentKeyOf(const ShowcaseShot& shot) {
    // The members not named here keep their empty defaults, so a shot without a key light differs
    // from one with any.
    EnvironmentKey key{shot.environmentId, shot.environmentIntensity, shot.environmentRotationDeg};
    if (shot.keyLight) {
        const glm::dvec3& d = shot.keyLight->direction;
        key.keyDirection = shortest(d.x) + "," + shortest(d.y) + "," + shortest(d.z);
        key.keyIntensity = shot.keyLight->intensity;
        key.keySoftness = shot.keyLight->softness;
        key.keyColor = shot.keyLight->color;
    }
    return key;
}

// A picture the scene holds is known by its file as it is now, not by its name: a screenshot
// saved over the old one is shown again.
std::string fileKeyOf(const std::string& path) {
    const std::optional<FileIdentity> file = fileIdentityOf(path);
    // A file that is absent has a key of its own, so the key changes when the file appears. A
    // present file of device 1, inode 42, size 1000 and time 5 ends in "|1:42:1000:5".
    if (!file) return path + "|none";
    return path + "|" + std::to_string(file->device) + ":" + std::to_string(file->inode) + ":" +
           std::to_string(file->size) + ":" + std::to_string(file->modifiedNs);
}

struct FillKey {
    std::optional<std::string> image{};
    std::optional<GradientFill> gradient{};
    // The picture is built for this aspect, so the same image at another aspect is another key.
    double aspect = 0;
    bool neither() const { return !image && !gradient; }
    bool operator==(const FillKey&) const = default;
};

FillKey fillKeyOf(const ShowcaseShot& shot) {
    std::optional<std::string> image;
    if (shot.backdropImage) image = fileKeyOf(*shot.backdropImage);
    return {std::move(image), shot.backdropGradient, showcaseAspectRatio(shot.aspect)};
}

// A user's decoy picture as decoded, shared by every path that names its file, and as the
// painter takes it, with its label; `file` is the file it was decoded from.
struct DecoyPicture {
    ImagePtr decoded{};
    // Empty when the file could not be identified; it is compared with the file's present identity
    // to tell whether the picture is stale.
    std::optional<FileIdentity> file{};
    // The label painted into `labelled`; another label paints it again from `decoded` without
    // reading the file.
    std::string label{};
    QImage labelled{};
};

// The video frame a screen's texture holds: the feed's bytes (held, so no other frame can come
// back at their address) cut for an aspect.
struct TexturedFrame {
    std::shared_ptr<const EncodableBytes> rgba{};
    double aspect = 0;
};

// The record of one screen's texture. Once an upload has landed, either `showsHome` is true and
// `pixelsKey` is empty, or the key names the picture or video and `showsHome` is false.
struct ScreenState {
    explicit ScreenState(ShowcaseScreenSlot s) : slot(s) {}
    ShowcaseScreenSlot slot;
    // Concerns the painted home screen alone; pictures and videos go by `pixelsKey`. It starts
    // true so that the first home screen is painted.
    bool lookDirty = true;
    std::optional<ShowcaseScreenLook> lastLook{};
    bool showsHome = false;
    std::optional<std::string> pixelsKey{};
    std::shared_ptr<ShowcaseScreenFeed> feed{};
    std::optional<TexturedFrame> textured{};

    // Compares the address of the bytes, not their content, which is cheap enough for each video
    // frame.
    bool holds(const ShowcaseScreenFrame& frame, double aspect) const {
        return textured && textured->rgba == frame.rgba && textured->aspect == aspect;
    }

    // Drops what is known of the texture but keeps `feed`, which belongs to the video source and
    // not to the renderer.
    void forget() {
        lookDirty = true;
        lastLook.reset();
        showsHome = false;
        pixelsKey.reset();
        textured.reset();
    }
};

}  // namespace

double showcaseScreenAspectOf(const ShowcaseCatalogEntry& entry) {
    // A screen 1.5 wide and 3 high gives 0.5. The height test keeps a zero height from dividing.
    if (entry.screen && entry.screen->height > 0) return entry.screen->width / entry.screen->height;
    return showcaseSceneOf(entry).screenAspect;
}

// Shared, because a coroutine may still be waiting when the driver is destroyed: its `self` keeps
// these members alive until it ends.
struct ShowcaseSceneDriver::Impl : std::enable_shared_from_this<Impl> {
    Impl(ShowcaseScreenBuilder builder, ShowcaseAssetCatalog c, ShowcaseDriverAssetFetch f, ShowcaseDriverSkyFetch sky,
         ShowcaseRenderer& r, ShowcaseSceneDriverOptions o)
        : screenBuilder(std::move(builder)),
          catalog(std::move(c)),
          fetch(std::move(f)),
          skyFetch(std::move(sky)),
          renderer(r),
          options(std::move(o)) {}

    ShowcaseScreenBuilder screenBuilder;
    ShowcaseAssetCatalog catalog;
    ShowcaseDriverAssetFetch fetch;
    ShowcaseDriverSkyFetch skyFetch;
    // A reference, so the renderer must outlive not only the driver but also an apply still
    // running after it.
    ShowcaseRenderer& renderer;
    ShowcaseSceneDriverOptions options;

    ValueNotifier<ShowcaseSceneStatus> status{ShowcaseSceneStatus::idle};
    ValueNotifier<std::optional<std::string>> missingScreenFile{std::nullopt};
    ValueNotifier<std::optional<std::string>> preparingScreenVideo{std::nullopt};

    // What the renderer holds, as this driver last sent it.
    bool backdropLoaded = false;
    // An empty optional here means unknown. It compares unequal to any value, so the next apply
    // sends that part again, even an empty list of lights.
    std::optional<std::string> deviceId{};
    bool deviceFolds = false;
    std::optional<EnvironmentKey> environmentKey{};
    std::optional<std::string> environmentId{};
    std::optional<std::vector<ShowcaseAccentLight>> accentLights{};
    std::optional<ShowcaseGrade> grade{};
    std::optional<std::string> finishKey{};
    std::optional<uint32_t> backdropColor{};
    std::optional<std::string> backgroundId{};
    bool backgroundShown = false;
    std::optional<FillKey> fillKey{};
    std::optional<std::string> propsSignature{};
    // Indexes into the shot's props of those whose model was sent; stateFor uses them to match
    // transforms to models.
    std::vector<size_t> loadedProps{};

    ScreenState mainScreen{ShowcaseScreenSlot::main};
    ScreenState outerScreen{ShowcaseScreenSlot::outer};
    // True when the home screen stands in for a picture or video that could not be shown. stateFor
    // then makes the icon visible as for a home screen.
    bool mainFellBack = false;
    bool outerFellBack = false;

    // Until setIcon fills this, no home screen is painted.
    std::optional<QImage> icon{};
    // Kept by environment id as long as this object lives. Step 11 also takes its sky from here
    // when no separate one is fetched.
    std::map<std::string, QByteArray> environmentBytes{};
    std::map<std::string, QByteArray> propBytes{};
    std::map<std::string, DecoyPicture> decoys{};
    std::optional<std::string> firstUnreadableDecoy{};
    // Paths whose smaller copy was asked for. They stay here whatever came of it, so a path is
    // prepared once.
    std::set<std::string> proxyRequested{};

    // The newest shot not yet begun. A later present overwrites it, so a burst of shots costs the
    // running one and the last.
    std::optional<ShowcaseShot> pending{};
    // Set while the loop in present runs. It is opened when the loop ends, not after each shot.
    std::shared_ptr<OneShotGate> inFlight{};
    bool disposed = false;
    // The apply running decoded a picture that the newest shot waiting no longer shows: it ends
    // unshown, and the loop goes on to that shot.
    bool superseded = false;

    void setStatus(ShowcaseSceneStatus s) {
        // A coroutine that ends after dispose must not tell listeners anything more.
        if (!disposed) status.setValue(s);
    }

    // False (with the status set) unless the asset is ready.
    bool usable(const ShowcaseAssetResult& result) {
        if (result.kind == ShowcaseAssetResult::Kind::notFound) setStatus(ShowcaseSceneStatus::missing);
        if (result.kind == ShowcaseAssetResult::Kind::unreachable) setStatus(ShowcaseSceneStatus::offline);
        return result.ready();
    }

    // A live apply is replaced when the newest shot waiting differs from it in what `same` compares.
    template <typename Same>
    bool replacedBy(bool forExport, Same same) {
        if (forExport || !pending || same(*pending)) return false;
        superseded = true;
        return true;
    }

    static const ShowcaseScreenSource& sourceFor(const ShowcaseShot& shot, ShowcaseScreenSlot slot) {
        return slot == ShowcaseScreenSlot::outer ? shot.outerScreen : shot.screen;
    }

    // Returns false so that a caller can raise the notice and answer "no pixels" in one line,
    // which makes applyScreen fall back to the home screen.
    bool missing(const std::string& path) {
        if (missingScreenFile.value() != path) missingScreenFile.setValue(path);
        return false;
    }

    // Call it once the texture holds the pixels. Marked sooner, a failed upload would leave a key
    // for pixels that are not there, and the next apply would skip them.
    void done(ScreenState& state, std::string key) {
        state.pixelsKey = std::move(key);
        state.showsHome = false;
        if (missingScreenFile.value()) missingScreenFile.setValue(std::nullopt);
    }

    // Has the home screens painted again at the next apply. It draws nothing by itself and leaves
    // the keys of pictures and videos alone.
    void invalidateScreens() {
        mainScreen.lookDirty = true;
        outerScreen.lookDirty = true;
    }

    // Used when another driver has had the scene or the renderer let go of it. The cached
    // environment, prop and decoy data stay, since they describe files and not the renderer, so
    // sending those again need not read them again.
    void forget() {
        backdropLoaded = false;
        deviceId.reset();
        environmentKey.reset();
        accentLights.reset();
        grade.reset();
        environmentId.reset();
        finishKey.reset();
        backdropColor.reset();
        fillKey.reset();
        backgroundId.reset();
        backgroundShown = false;
        propsSignature.reset();
        loadedProps.clear();
        mainScreen.forget();
        outerScreen.forget();
    }

    // With A applying, presents of B and then C leave C waiting, and the loop applies A and C. The
    // callers of B and C wait for the whole loop to end, so a finished present does not mean that
    // its own shot was shown.
    Task<void> present(ShowcaseShot shot) {
        std::shared_ptr<Impl> self = shared_from_this();
        if (disposed) co_return;
        // Stored before the check for a running loop, because that loop takes its next shot from
        // here.
        pending = std::move(shot);
        if (inFlight) {
            // A copy of the pointer: the loop clears the member before it opens the gate.
            std::shared_ptr<OneShotGate> running = inFlight;
            co_await *running;
            co_return;
        }
        auto gate = std::make_shared<OneShotGate>();
        inFlight = gate;
        try {
            while (pending && !disposed) {
                ShowcaseShot next = std::move(*pending);
                // Moving out of an optional leaves it engaged. Without this reset the loop would
                // run again on the emptied shot.
                pending.reset();
                Task<void> applying = apply(std::move(next));
                co_await applying;
            }
        } catch (const std::exception& error) {
            // Nothing may escape the loop: the process would end. The shot's failure shows as
            // the status.
            logDebug("[showcase]", std::string("scene driver: ") + error.what());
            setStatus(ShowcaseSceneStatus::failed);
        }
        pending.reset();
        // Cleared before the gate opens: a waiter that resumes and presents again must find no
        // loop running and start its own.
        inFlight.reset();
        gate->open();
    }

    // When applyScene answers false nothing is shown, and the status stays as the steps left it.
    // For a replaced shot the loop then takes the newer one.
    Task<void> apply(ShowcaseShot shot) {
        Task<bool> applying = applyScene(shot, false);
        if (!co_await applying) co_return;
        std::string failure;
        try {
            Task<void> showing = renderer.show(stateFor(shot));
            co_await showing;
        } catch (const std::exception& error) {
            failure = error.what();
            // An empty string means success below, so an error without text needs some.
            if (failure.empty()) failure = "show failed";
        }
        if (failure.empty()) {
            setStatus(ShowcaseSceneStatus::ready);
        } else {
            logDebug("[showcase]", "scene driver: " + failure);
            setStatus(ShowcaseSceneStatus::failed);
        }
    }

    // Turns whatever a step throws into the failed status and false, so callers see one kind of
    // failure.
    Task<bool> applyScene(ShowcaseShot shot, bool forExport) {
        std::shared_ptr<Impl> self = shared_from_this();
        if (disposed) co_return false;
        bool result = false;
        std::string failure;
        try {
            // The steps take the shot by reference. It lives in this coroutine's frame, which
            // waits for them, so it stays valid throughout.
            Task<bool> steps = applySteps(shot, forExport);
            result = co_await steps;
        } catch (const std::exception& error) {
            failure = error.what();
            if (failure.empty()) failure = "scene step failed";
        }
        if (!failure.empty()) {
            logDebug("[showcase]", "scene driver: " + failure);
            setStatus(ShowcaseSceneStatus::failed);
            co_return false;
        }
        co_return result;
    }

    // A render's apply first lets the live loop finish: a picture it decoded must not land on the
    // scene between the render's own upload and its capture.
    Task<bool> applyLeased(ShowcaseShot shot, bool forExport) {
        std::shared_ptr<Impl> self = shared_from_this();
        if (forExport) {
            // The gate is held by a local pointer because the loop drops the member as it
            // finishes. A live apply skips this wait.
            if (std::shared_ptr<OneShotGate> running = inFlight) co_await *running;
        }
        Task<bool> applying = applyScene(std::move(shot), forExport);
        co_return co_await applying;
    }

    // Each part is recorded after its upload has landed, so a step that throws is repeated by the
    // next apply. The order matters: a new device, backdrop or environment clears records that
    // later steps check, such as the finish and the backdrop colour. False means the scene is not
    // the shot's and must not be shown.
    Task<bool> applySteps(const ShowcaseShot& shot, bool forExport) {
        // Left true by a replaced apply, it would end this one at the first check.
        superseded = false;
        // Another driver (a headless one for a preview, say) may have changed the scene since.
        if (renderer.claimScene(this)) forget();
        // 1. The backdrop model: the first backdrop of the catalog.
        std::optional<std::string> backdropId;
        for (const ShowcaseCatalogEntry& entry : catalog.entries()) {
            if (entry.kind == ShowcaseAssetKind::backdrop) {
                backdropId = entry.id;
                break;
            }
        }
        // 2. Loading status.
        const bool heavy = deviceId != shot.deviceId || !environmentKey || !backdropLoaded;
        const std::optional<std::string> wantedBackground =
            shot.backdropMode == ShowcaseBackdropMode::environment ? std::optional(shot.environmentId) : std::nullopt;
        if ((heavy && status.value() != ShowcaseSceneStatus::ready) ||
            (environmentId && *environmentId != shot.environmentId) ||
            (wantedBackground && wantedBackground != backgroundId)) {
            setStatus(ShowcaseSceneStatus::loading);
        }
        // 3. Backdrop model, once.
        if (!backdropLoaded && backdropId) {
            Task<ShowcaseAssetResult> fetching = fetch(*backdropId);
            const ShowcaseAssetResult result = co_await fetching;
            if (!usable(result)) co_return false;
            Task<QByteArray> reading = showcaseReadKeptAsset(result);
            QByteArray bytes = co_await reading;
            if (disposed) co_return false;
            Task<void> loading =
                renderer.loadBackdrop(ShowcaseBackdropAsset{*backdropId, std::move(bytes), "Cyclorama"});
            co_await loading;
            backdropLoaded = true;
            // The new model has not been given the shot's colour yet, so step 12 must send it.
            backdropColor.reset();
        }
        // 4. Device.
        if (deviceId != shot.deviceId) {
            Task<ShowcaseAssetResult> fetching = fetch(shot.deviceId);
            const ShowcaseAssetResult result = co_await fetching;
            if (!usable(result)) co_return false;
            if (status.value() != ShowcaseSceneStatus::ready) setStatus(ShowcaseSceneStatus::loading);
            // The entry is copied before the next wait: updateCatalog may replace the catalog
            // during it, and a pointer into the old one would dangle.
            const ShowcaseCatalogEntry* listed = catalog[shot.deviceId];
            const std::optional<ShowcaseCatalogEntry> entry =
                listed ? std::optional<ShowcaseCatalogEntry>(*listed) : std::nullopt;
            // The scene keeps the device it shows while the new one is read.
            Task<QByteArray> reading = showcaseReadKeptAsset(result);
            QByteArray bytes = co_await reading;
            if (disposed) co_return false;
            // Asked after the slow read and before the load, so a device that was already passed
            // over does not reach the renderer.
            if (replacedBy(forExport, [&](const ShowcaseShot& next) { return next.deviceId == shot.deviceId; }))
                co_return false;
            Task<void> loading =
                renderer.loadDevice(deviceAssetOf(shot.deviceId, std::move(bytes), entry ? &*entry : nullptr));
            co_await loading;
            deviceId = shot.deviceId;
            deviceFolds = entry && entry->innerScreen && entry->hinge;
            // The finish was set on the old model. Cleared, it is sent again even if both devices
            // have equal finish keys.
            finishKey.reset();
            invalidateScreens();
            // Otherwise a video frame with the same bytes and aspect would count as already
            // uploaded, and the new device would go without it.
            mainScreen.textured.reset();
            outerScreen.textured.reset();
            // The new device may have no outer screen or a dark one, and step 14 then skips it.
            // Cleared here, the record does not speak for the old device's outer screen later.
            outerScreen.showsHome = false;
            outerScreen.pixelsKey.reset();
            outerFellBack = false;
        }
        // 5. The device's entry, if the catalog lists it.
        std::optional<ShowcaseCatalogEntry> entry;
        // Looked up apart from step 4, which is skipped when the device stays the same, and copied
        // because the steps below wait many times.
        if (const ShowcaseCatalogEntry* listed = catalog[shot.deviceId]) entry = *listed;
        // 6. Props.
        Task<void> props = applyProps(shot);
        co_await props;
        if (disposed) co_return false;
        // 7. Environment and key light.
        const EnvironmentKey envKey = environmentKeyOf(shot);
        if (environmentKey != envKey) {
            const auto cached = environmentBytes.find(shot.environmentId);
            std::optional<QByteArray> bytes;
            if (cached != environmentBytes.end()) bytes = cached->second;
            std::optional<ShowcaseCatalogEntry> envEntry;
            if (const ShowcaseCatalogEntry* listed = catalog[shot.environmentId]) envEntry = *listed;
            // Cached bytes are not enough: the entry is needed to build the environment. If the
            // catalog does not list it, the asset is fetched again for the entry that comes with
            // the result.
            if (!bytes || !envEntry) {
                Task<ShowcaseAssetResult> fetching = fetch(shot.environmentId);
                const ShowcaseAssetResult result = co_await fetching;
                if (!usable(result)) co_return false;
                Task<QByteArray> reading = showcaseReadKeptAsset(result);
                bytes = co_await reading;
                if (disposed) co_return false;
                environmentBytes[shot.environmentId] = *bytes;
                envEntry = result.entry;
            }
            if (!envEntry) throw std::runtime_error("environment " + shot.environmentId + " has no catalog entry");
            const ShowcaseEnvironment environment = shot.environmentFrom(showcaseEnvironmentWith(*envEntry, *bytes));
            Task<void> setting = renderer.setEnvironment(environment);
            co_await setting;
            // The fallback light replaces the key light of an earlier shot when this environment
            // has none.
            Task<void> keying = renderer.setKeyLight(environment.keyLight.value_or(ShowcaseKeyLight::fallback()));
            co_await keying;
            // One record covers both calls above. If the key light fails, the environment is sent
            // again with it.
            environmentKey = envKey;
            environmentId = shot.environmentId;
            backdropColor.reset();
        }
        // 8. Accent lights.
        if (accentLights != shot.accentLights) {
            Task<void> lighting = renderer.setAccentLights(shot.accentLights);
            co_await lighting;
            accentLights = shot.accentLights;
        }
        // 9. Colour grade.
        if (grade != shot.grade) {
            Task<void> grading = renderer.setColorGrade(shot.grade);
            co_await grading;
            grade = shot.grade;
        }
        // 10. Finish.
        if (entry && !entry->finishSurfaces.empty()) {
            // The first finish is the default. With "black" and "silver" listed, a shot that names
            // "gold" or no finish at all gets "black".
            const ShowcaseFinish* finish = &entry->finishSurfaces.front();
            for (const ShowcaseFinish& candidate : entry->finishSurfaces) {
                if (shot.finishId && candidate.id == *shot.finishId) {
                    finish = &candidate;
                    break;
                }
            }
            const std::string key = finishKeyOf(*finish);
            if (finishKey != key) {
                Task<void> finishing = renderer.setFinish(*finish);
                co_await finishing;
                finishKey = key;
            }
        }
        // 11. Environment background.
        if (wantedBackground != backgroundId || (!wantedBackground && backgroundShown)) {
            if (!wantedBackground) {
                Task<void> clearing = renderer.setEnvironmentBackground(std::nullopt);
                co_await clearing;
                backgroundShown = false;
            } else {
                std::optional<QByteArray> sky;
                if (skyFetch) {
                    std::optional<ShowcaseCatalogEntry> envEntry;
                    if (const ShowcaseCatalogEntry* listed = catalog[*wantedBackground]) envEntry = *listed;
                    Task<std::optional<QByteArray>> fetchingSky = skyFetch(*wantedBackground, envEntry);
                    sky = co_await fetchingSky;
                }
                // Without a separate sky the lighting cube doubles as the background. Step 7 has
                // put its bytes in the cache by now.
                if (!sky) {
                    const auto cached = environmentBytes.find(*wantedBackground);
                    if (cached != environmentBytes.end()) sky = cached->second;
                }
                if (sky) {
                    Task<void> showingSky = renderer.setEnvironmentBackground(sky);
                    co_await showingSky;
                    backgroundShown = true;
                }
            }
            // Recorded even if no sky was found, so the search is not repeated at each shot but
            // when the wanted background changes.
            backgroundId = wantedBackground;
            backdropColor.reset();
        }
        // 12. Backdrop colour.
        if (backdropColor != shot.backdropColor) {
            Task<void> colouring = renderer.setBackdrop(shot.backdropColor);
            co_await colouring;
            backdropColor = shot.backdropColor;
        }
        // 13. Backdrop fill.
        const FillKey fill = fillKeyOf(shot);
        // No fill before and none now: the renderer is not called, and a change of aspect alone
        // just updates the key. Going from a picture to none takes the other branch and reaches
        // the renderer.
        if (fill.neither() && (!fillKey || fillKey->neither())) {
            fillKey = fill;
        } else if (fillKey != fill) {
            Task<std::optional<QImage>> building = showcaseBackdropFill(fill.gradient, shot.backdropImage, fill.aspect);
            std::optional<QImage> picture = co_await building;
            if (disposed) co_return false;
            // Building the picture may be slow, as when dragging through gradients. It is dropped
            // if the waiting shot wants another fill.
            if (replacedBy(forExport, [&](const ShowcaseShot& next) { return fillKeyOf(next) == fill; }))
                co_return false;
            Task<void> filling = renderer.setBackdropFill(std::move(picture));
            co_await filling;
            fillKey = fill;
        }
        // 14. Screens.
        if (entry) {
            // A device the catalog does not list gets no screen at all, because the layout and the
            // aspect come from its entry.
            const ShowcaseStage stage = showcaseStageFor(*entry, shot.screenLook.iconPlacement);
            const ShowcaseIconSlots mainSlots{slotRectOf(stage.gridIconBox), slotRectOf(stage.dockIconBox)};
            Task<bool> mainApplied = applyScreen(mainScreen, shot.screen, shot, showcaseEntryForScreen(*entry, false),
                                                 shot.screenLook, shot.renderState.innerOn, mainSlots, forExport);
            mainFellBack = co_await mainApplied;
            // While the outer screen is dark it is not touched, not even to paint a home screen.
            if (entry->hinge && entry->innerScreen && shot.renderState.outerOn > 0) {
                ShowcaseScreenLook outerLook = shot.screenLook;
                // The main screen takes the icon slot from the shot's look; the outer one takes it
                // from the render state.
                outerLook.iconLayerSlot = shot.renderState.icon.slot;
                const ShowcaseIconSlots outerSlots{slotRectOf(stage.outerGridIconBox),
                                                   slotRectOf(stage.outerDockIconBox)};
                Task<bool> outerApplied =
                    applyScreen(outerScreen, shot.outerScreen, shot, showcaseEntryForScreen(*entry, true), outerLook,
                                shot.renderState.outerOn, outerSlots, forExport);
                outerFellBack = co_await outerApplied;
            }
        }
        // Catches a replacement during the screen steps, which do not report it through their
        // result.
        if (disposed || superseded) co_return false;
        // 15. The missing-file notice of a home screen: its first unreadable decoy, if any.
        if (std::holds_alternative<AppIconScreen>(shot.screen) && missingScreenFile.value() != firstUnreadableDecoy) {
            missingScreenFile.setValue(firstUnreadableDecoy);
        }
        co_return true;
    }

    // The signature holds id, finish and tint but no position: moving a prop changes a transform
    // that stateFor passes on, and no model is sent again. A mug in "red" and an untinted pen give
    // "mug red null|pen null null".
    Task<void> applyProps(const ShowcaseShot& shot) {
        std::string signature;
        for (size_t i = 0; i < shot.propInstances.size(); ++i) {
            const ShowcasePropInstance& prop = shot.propInstances[i];
            if (i > 0) signature.append("|");
            signature.append(prop.id).append(" ").append(prop.finish.value_or("null")).append(" ");
            signature.append(prop.tint ? std::to_string(*prop.tint) : "null");
        }
        if (propsSignature == signature) co_return;
        // No props were sent and none are asked for, so there is nothing to clear in the renderer.
        if (signature.empty() && (!propsSignature || propsSignature->empty()) && loadedProps.empty()) {
            propsSignature = signature;
            co_return;
        }
        std::vector<ShowcasePropModel> models;
        std::vector<size_t> loaded;
        for (size_t i = 0; i < shot.propInstances.size(); ++i) {
            const ShowcasePropInstance& prop = shot.propInstances[i];
            Task<std::optional<QByteArray>> reading = propGlb(prop.id);
            std::optional<QByteArray> bytes = co_await reading;
            // A prop that cannot be had is left out and the shot goes on. If the second of three
            // fails, `loaded` is {0, 2}.
            if (!bytes) continue;
            std::optional<ShowcaseFinish> finish;
            if (const ShowcaseCatalogEntry* listed = catalog[prop.id]) {
                for (const ShowcaseFinish& candidate : listed->finishSurfaces) {
                    if (prop.finish && candidate.id == *prop.finish) {
                        finish = candidate;
                        break;
                    }
                }
            }
            models.push_back(ShowcasePropModel{prop.id, std::move(*bytes), finish, prop.tint});
            loaded.push_back(i);
        }
        if (disposed) co_return;
        Task<void> setting = renderer.setProps(std::move(models));
        co_await setting;
        // Recorded for the props asked for, including any left out, so an absent one is not tried
        // again at each shot.
        propsSignature = signature;
        loadedProps = std::move(loaded);
    }

    // Does not throw for a failed fetch or read and leaves the status alone, unlike usable: a prop
    // is not worth failing the shot. Failures are not cached, so a later call tries again.
    Task<std::optional<QByteArray>> propGlb(std::string id) {
        if (const auto cached = propBytes.find(id); cached != propBytes.end()) co_return cached->second;
        std::optional<QByteArray> bytes;
        std::string failure;
        try {
            Task<ShowcaseAssetResult> fetching = fetch(id);
            const ShowcaseAssetResult result = co_await fetching;
            if (result.ready()) {
                Task<QByteArray> reading = showcaseReadKeptAsset(result);
                bytes = co_await reading;
                propBytes[id] = *bytes;
            } else {
                logDebug("[showcase]", "prop " + id + " not available - left out");
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty()) logDebug("[showcase]", "prop " + id + " could not be read - " + failure);
        co_return bytes;
    }

    // Returns true when the home screen has to stand in for a picture or video, not when it was
    // asked for. applyPixels goes first; the home screen is painted if that gave no pixels or the
    // source is the home screen itself.
    Task<bool> applyScreen(ScreenState& state, ShowcaseScreenSource source, const ShowcaseShot& shot,
                           ShowcaseCatalogEntry entry, ShowcaseScreenLook look, double brightness,
                           ShowcaseIconSlots iconSlots, bool forExport) {
        const bool isVideo = std::holds_alternative<VideoScreen>(source);
        const bool isAppIcon = std::holds_alternative<AppIconScreen>(source);
        // A dark screen keeps its last video frame and decodes nothing.
        if (isVideo && brightness <= 0 && state.pixelsKey && !state.showsHome) co_return false;
        bool wantsHome = isAppIcon;
        if (!isAppIcon) {
            Task<bool> pixels = applyPixels(state, source, shot, entry, forExport);
            wantsHome = !co_await pixels;
            // Must come before `wantsHome` is used: for a disposed driver applyPixels answers
            // false, which would otherwise read as a missing file.
            if (superseded || disposed) co_return false;
        }
        if (!isVideo && state.feed) {
            // Taken out of the state before the wait, so that disposeNow does not release a feed
            // that is already closing.
            std::shared_ptr<ShowcaseScreenFeed> feed = std::move(state.feed);
            state.feed.reset();
            Task<void> closing = feed->close();
            co_await closing;
        }
        // The look names decoys by path, so equal looks do not reveal a file that was saved over.
        // The flag is raised even if pixels are shown now, and the home screen is then painted
        // when it is next wanted.
        if (!state.lastLook || !(look == *state.lastLook) || decoyRewritten(look)) state.lookDirty = true;
        if (wantsHome && (state.lookDirty || !state.showsHome) && icon) {
            // Lowered before the waits below: a setIcon or invalidateScreens during the painting
            // raises it again, and the next apply repaints.
            state.lookDirty = false;
            state.lastLook = look;
            Task<ShowcaseScreenLook> completing = withDecoyImages(look, forExport);
            const ShowcaseScreenLook completed = co_await completing;
            if (superseded || disposed) {
                // Nothing was painted for this look, yet `lastLook` already holds it. Without the
                // flag the next apply would take it as done.
                state.lookDirty = true;
                co_return false;
            }
            // A copy, since setIcon may replace the member or dispose clear it while the painter
            // works.
            const QImage iconPicture = *icon;
            std::pair<QImage, QImage> painted;
            std::optional<QImage> wallpaper;
            // A folding device gets its content and its wallpaper as two pictures, painted from
            // the same look with a different layer; other devices get one picture with both.
            if (deviceFolds) {
                ShowcaseScreenLook content = completed;
                content.layer = ShowcaseScreenLayer::content;
                ShowcaseScreenLook wall = completed;
                wall.layer = ShowcaseScreenLayer::wallpaper;
                Task<std::pair<QImage, QImage>> paintingContent = screenBuilder(entry, iconPicture, content);
                painted = co_await paintingContent;
                Task<std::pair<QImage, QImage>> paintingWall = screenBuilder(entry, iconPicture, wall);
                wallpaper = (co_await paintingWall).second;
            } else {
                Task<std::pair<QImage, QImage>> painting = screenBuilder(entry, iconPicture, completed);
                painted = co_await painting;
            }
            // The screen is drawn off the UI thread: the driver may have gone meanwhile.
            if (disposed) co_return false;
            Task<void> uploading = renderer.setScreenTexture(painted.second, iconSlots, state.slot, wallpaper);
            // Before the wait, so that a failed upload does not leave a video frame on record for
            // a texture that may have been overwritten.
            state.textured.reset();
            co_await uploading;
            Task<void> iconUpload = renderer.setIconTexture(painted.first);
            co_await iconUpload;
            state.showsHome = true;
            // Going back to the same picture or video later must upload it again.
            state.pixelsKey.reset();
        }
        co_return wantsHome && !isAppIcon;
    }

    // True when the texture holds the source's pixels or the shot was replaced, which the caller
    // tells by `superseded`. False sends the caller to the home screen.
    Task<bool> applyPixels(ScreenState& state, ShowcaseScreenSource source, const ShowcaseShot& shot,
                           ShowcaseCatalogEntry entry, bool forExport) {
        const double aspect = showcaseScreenAspectOf(entry);
        if (const auto* picture = std::get_if<PictureScreen>(&source)) {
            // The entry's id belongs in the key because the picture is cut for that device's
            // screen.
            const std::string key = "picture|" + fileKeyOf(picture->path) + "|" + entry.id;
            if (state.pixelsKey != key || state.showsHome) {
                Task<std::optional<ShowcaseCoverPixels>> reading = showcaseScreenPicture(picture->path, aspect);
                std::optional<ShowcaseCoverPixels> decoded = co_await reading;
                if (disposed) co_return false;
                // Comes before the check for a failed decode, so a picture the user has already
                // moved on from raises no notice.
                if (replacedBy(forExport,
                               [&](const ShowcaseShot& next) { return sourceFor(next, state.slot) == source; }))
                    co_return true;
                if (!decoded) co_return missing(picture->path);
                ShowcaseCoverPixels cover = std::move(*decoded);
                Task<void> uploading =
                    renderer.setScreenPixels(std::move(cover.rgba), cover.width, cover.height, state.slot);
                state.textured.reset();
                co_await uploading;
                done(state, key);
            }
            co_return true;
        }
        const auto* video = std::get_if<VideoScreen>(&source);
        if (!video) co_return false;
        VideoScreen shown = *video;
        const bool live = !forExport;
        // The live view plays the smaller copy when there is one; until then it plays the original
        // and asks for the copy. An export reads the original.
        if (live && options.proxies) {
            if (std::optional<std::string> proxy = options.proxies->proxyFor(video->path)) {
                shown.path = *proxy;
            } else {
                prepareCopy(video->path);
            }
        }
        // A new time makes a new key, so the feed is asked for each shot time. "live" and "export"
        // keep apart the two size limits: an export at 1500 ms does not reuse the limited frame
        // the live view showed at 1500 ms.
        const std::string key = "video|" + shown.path + "|" + std::to_string(shown.startMs) + "|" +
                                std::string(showcaseEnumName(shown.end)) + "|" + entry.id + "|" +
                                std::to_string(shot.timeMs) + "|" + (live ? "live" : "export");
        if (state.pixelsKey != key || state.showsHome) {
            if (!options.videos) co_return missing(video->path);
            // Made at the first video frame and kept for the following ones. The local pointer
            // below keeps it alive if the state lets go of it during the wait.
            if (!state.feed) state.feed = std::make_shared<ShowcaseScreenFeed>(*options.videos);
            std::shared_ptr<ShowcaseScreenFeed> feed = state.feed;
            Task<std::optional<ShowcaseScreenFrame>> reading =
                feed->videoFrameAt(shown, shot.timeMs, live ? kLiveMaxEdge : 0, live ? kLiveMaxPixels : 0, aspect);
            const std::optional<ShowcaseScreenFrame> frame = co_await reading;
            // Names the user's own file, even when the copy was the one that could not be read.
            if (!frame) co_return missing(video->path);
            // The feed answers every time a frame covers with the same bytes: a frame the texture
            // holds is neither cut nor uploaded again.
            if (!state.holds(*frame, aspect)) {
                Task<ShowcaseCoverPixels> cutting =
                    showcaseVideoCover(frame->rgba, frame->width, frame->height, aspect);
                ShowcaseCoverPixels cover = co_await cutting;
                if (disposed) co_return false;
                Task<void> uploading =
                    renderer.setScreenPixels(std::move(cover.rgba), cover.width, cover.height, state.slot);
                // Noted before the upload lands: a reset meanwhile (the renderer let go) forgets it.
                state.textured = TexturedFrame{frame->rgba, aspect};
                try {
                    co_await uploading;
                } catch (...) {
                    // The texture's content is unknown after a failed upload, so the same frame
                    // must be uploaded again.
                    state.textured.reset();
                    throw;
                }
            }
            // Also reached when the texture already held the frame: the key moves on to the new
            // time without an upload.
            done(state, key);
        }
        co_return true;
    }

    void prepareCopy(const std::string& path) {
        if (!options.proxies || proxyRequested.count(path)) return;
        proxyRequested.insert(path);
        preparingScreenVideo.setValue(path);
        (void)awaitCopy(shared_from_this(), path);
    }

    // Runs on its own with nobody awaiting it, so it takes the owner and the path by value to keep
    // both alive.
    static Task<void> awaitCopy(std::shared_ptr<Impl> self, std::string requested) {
        Task<std::optional<std::string>> preparing = self->options.proxies->prepare(requested);
        (void)co_await preparing;
        // Another video may have been announced meanwhile. If A finishes after B was requested,
        // the notice still names B and stays.
        if (!self->disposed && self->preparingScreenVideo.value() == requested) {
            self->preparingScreenVideo.setValue(std::nullopt);
        }
    }

    // Whether a decoy picture's file was written again since it was decoded.
    bool decoyRewritten(const ShowcaseScreenLook& look) const {
        for (const std::string& path : look.decoyIcons) {
            const auto cached = decoys.find(path);
            if (cached != decoys.end() && cached->second.file != fileIdentityOf(path)) return true;
        }
        return false;
    }

    // Fills in the labelled decoy pictures in the order of the look's paths. Decoded and labelled
    // pictures are cached apart, so a changed name costs a new label but no new decode.
    Task<ShowcaseScreenLook> withDecoyImages(ShowcaseScreenLook look, bool forExport) {
        // Pictures the look no longer names are dropped, which bounds the cache to the decoys in
        // use.
        for (auto it = decoys.begin(); it != decoys.end();) {
            if (std::find(look.decoyIcons.begin(), look.decoyIcons.end(), it->first) == look.decoyIcons.end()) {
                it = decoys.erase(it);
            } else {
                ++it;
            }
        }
        firstUnreadableDecoy.reset();
        if (look.decoyIcons.empty()) co_return look;
        std::vector<QImage> images;
        for (const std::string& path : look.decoyIcons) {
            auto cached = decoys.find(path);
            // Taken before decoding. If the file is written during the decode, its identity no
            // longer matches this one and the next look at it decodes again.
            const std::optional<FileIdentity> file = fileIdentityOf(path);
            if (cached != decoys.end() && cached->second.file != file) {
                decoys.erase(cached);
                cached = decoys.end();
            }
            if (cached == decoys.end()) {
                Task<ImagePtr> decoding = showcaseDecoyPicture(path);
                ImagePtr decoded = co_await decoding;
                if (disposed) co_return look;
                if (!decoded) {
                    // An unreadable picture is skipped, so there may be fewer images than paths.
                    // Step 15 puts the first of them in the notice, whichever was reported last.
                    if (!firstUnreadableDecoy) firstUnreadableDecoy = path;
                    missing(path);
                    continue;
                }
                cached = decoys.insert_or_assign(path, DecoyPicture{std::move(decoded), file}).first;
            }
            // A name from the look wins over the label made from the path.
            std::string label = look.decoyNames.labelOf(path).value_or(showcaseDecoyLabel(path));
            if (cached->second.labelled.isNull() || cached->second.label != label) {
                Task<QImage> labelling = showcaseLabelledDecoyImageOffThread(cached->second.decoded, label);
                QImage labelled = co_await labelling;
                if (disposed) co_return look;
                // Found again: the map may have changed while the label was written.
                cached = decoys.find(path);
                if (cached == decoys.end()) continue;
                cached->second.label = std::move(label);
                cached->second.labelled = std::move(labelled);
            }
            images.push_back(cached->second.labelled);
        }
        // Returned without pictures, which is harmless to the screen: the caller sees `superseded`
        // and paints nothing.
        if (replacedBy(forExport,
                       [&](const ShowcaseShot& next) { return next.screenLook.decoyIcons == look.decoyIcons; }))
            co_return look;
        look.decoyImages = std::move(images);
        co_return look;
    }

    // Fits the shot's render state to what was really loaded, so it is meant to follow an apply of
    // the same shot. With `loadedProps` {0, 2} and three transforms, the first and third are kept,
    // one for each model sent.
    ShowcaseRenderState stateFor(const ShowcaseShot& shot) const {
        ShowcaseRenderState state = shot.renderState;
        if (mainFellBack) state.icon.opacity = shot.iconOpacity;
        if (outerFellBack && state.foldAngleDeg) state.outerIconOpacity = shot.iconOpacity;
        if (loadedProps.size() == state.props.size()) return state;
        std::vector<glm::dmat4> kept;
        for (size_t index : loadedProps) {
            // The shot given here may have fewer props than the one last applied, so the index is
            // checked.
            if (index < state.props.size()) kept.push_back(state.props[index]);
        }
        state.props = std::move(kept);
        return state;
    }

    // Waits for nothing. An apply still running notices the flag after one of its waits and ends,
    // and its loop then opens the gate for those waiting.
    void disposeNow() {
        if (disposed) return;
        // Set first, so that nothing set off by the releases below can still change the status.
        disposed = true;
        icon.reset();
        for (ScreenState* state : {&mainScreen, &outerScreen}) {
            // Released and not closed, because close has to be awaited and this is a plain
            // function.
            if (std::shared_ptr<ShowcaseScreenFeed> feed = std::move(state->feed)) feed->release();
            state->feed.reset();
        }
        decoys.clear();
        pending.reset();
    }
};

ShowcaseSceneDriver::ShowcaseSceneDriver(ShowcaseScreenBuilder screenBuilder, ShowcaseAssetCatalog catalog,
                                         ShowcaseDriverAssetFetch fetch, ShowcaseDriverSkyFetch skyFetch,
                                         ShowcaseRenderer& renderer, ShowcaseSceneDriverOptions options)
    : _impl(std::make_shared<Impl>(std::move(screenBuilder), std::move(catalog), std::move(fetch), std::move(skyFetch),
                                   renderer, std::move(options))) {}

// A running apply may hold Impl beyond this point; dispose tells it to stop.
ShowcaseSceneDriver::~ShowcaseSceneDriver() {
    dispose();
}

Task<void> ShowcaseSceneDriver::present(ShowcaseShot shot) {
    return _impl->present(std::move(shot));
}

// Goes through applyLeased and not straight to Impl::applyScene, so an export waits for the live
// loop. This shows nothing: after true the caller shows or captures with stateFor for the same
// shot.
Task<bool> ShowcaseSceneDriver::applyScene(ShowcaseShot shot, bool forExport) {
    return _impl->applyLeased(std::move(shot), forExport);
}

ShowcaseRenderState ShowcaseSceneDriver::stateFor(const ShowcaseShot& shot) const {
    return _impl->stateFor(shot);
}

Task<void> ShowcaseSceneDriver::inFlight() {
    // Holds the gate itself and does not touch the driver after the wait. With no loop running it
    // returns at once.
    std::shared_ptr<OneShotGate> running = _impl->inFlight;
    if (running) co_await *running;
}

// Sends nothing by itself; the scene is built again by the next shot.
void ShowcaseSceneDriver::reset() {
    _impl->forget();
}

void ShowcaseSceneDriver::setIcon(const QImage& icon) {
    // A deep copy, so later drawing into the caller's image does not reach a painter at work.
    _impl->icon = icon.copy();
    _impl->invalidateScreens();
}

void ShowcaseSceneDriver::invalidateScreens() {
    _impl->invalidateScreens();
}

// The catalog and its fetch change together, as ids in one are asked of the other. Nothing is
// redrawn now: the next shot looks its entries up in the new catalog, and a changed finish shows
// in the finish key.
void ShowcaseSceneDriver::updateCatalog(ShowcaseAssetCatalog catalog, ShowcaseDriverAssetFetch fetch) {
    _impl->catalog = std::move(catalog);
    _impl->fetch = std::move(fetch);
}

void ShowcaseSceneDriver::dispose() {
    _impl->disposeNow();
}

ShowcaseSceneStatus ShowcaseSceneDriver::status() const {
    return _impl->status.value();
}
// The notifiers belong to Impl, so a reference must not be kept past the driver's life. After
// dispose the status keeps its last value.
ValueNotifier<ShowcaseSceneStatus>& ShowcaseSceneDriver::statusNotifier() {
    return _impl->status;
}
ValueNotifier<std::optional<std::string>>& ShowcaseSceneDriver::missingScreenFile() {
    return _impl->missingScreenFile;
}
ValueNotifier<std::optional<std::string>>& ShowcaseSceneDriver::preparingScreenVideo() {
    return _impl->preparingScreenVideo;
}
// updateCatalog assigns to this same object, so the reference then shows the new catalog. Copy an
// entry that is needed across a wait.
const ShowcaseAssetCatalog& ShowcaseSceneDriver::catalog() const {
    return _impl->catalog;
}

}  // namespace vd
