// Turns evaluated Showcase shots into calls on the process's renderer: fetches the assets a shot
// names, sends only the scene steps whose change key differs from what it sent last, composes
// what each device screen shows, and keeps a status for the viewport.
//
// Threads: UI thread. The driver's state outlives the object while one of its steps is still
// running, so destroying it mid-step is safe; such steps stop at their next check.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/value_notifier.h"
#include "services/showcase/asset_store/showcase_asset_result.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/driver/showcase_scene_status.h"
#include "services/showcase/media/native_video_decoder.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/scene/showcase_shot.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vd {

class ShowcaseScreenProxies;

// Paints a home screen: (entry of one screen, icon, look) → (icon picture, screen picture).
using ShowcaseScreenBuilder =
    std::function<Task<std::pair<QImage, QImage>>(ShowcaseCatalogEntry entry, QImage icon, ShowcaseScreenLook look)>;
using ShowcaseDriverAssetFetch = std::function<Task<ShowcaseAssetResult>(std::string id)>;
using ShowcaseDriverSkyFetch = std::function<Task<std::optional<QByteArray>>(
    std::string environmentId, std::optional<ShowcaseCatalogEntry> entry)>;

struct ShowcaseSceneDriverOptions {
    // Makes smaller copies of large screen videos for live display; the live viewport's only.
    ShowcaseScreenProxies* proxies = nullptr;
    // Where screen videos are decoded; without it a video screen falls back to the home screen.
    std::optional<NativeVideoDecoder> videos{};
};

// Width ÷ height of the entry's screen, else of its home-screen scene.
double showcaseScreenAspectOf(const ShowcaseCatalogEntry& entry);

class ShowcaseSceneDriver {
  public:
    ShowcaseSceneDriver(ShowcaseScreenBuilder screenBuilder, ShowcaseAssetCatalog catalog,
                        ShowcaseDriverAssetFetch fetch, ShowcaseDriverSkyFetch skyFetch, ShowcaseRenderer& renderer,
                        ShowcaseSceneDriverOptions options = {});
    ~ShowcaseSceneDriver();
    ShowcaseSceneDriver(const ShowcaseSceneDriver&) = delete;
    ShowcaseSceneDriver& operator=(const ShowcaseSceneDriver&) = delete;

    // Completes when the loop that applies this shot (or a newer one) has finished; shots that
    // arrive meanwhile collapse to the newest. Never fails: problems end in status().
    Task<void> present(ShowcaseShot shot);
    // Sends every changed scene step of the shot, without show. False when the shot cannot be
    // shown (asset missing or offline, a step failed, the driver was disposed). For an export it
    // first waits for the apply loop now running, so nothing that loop decodes lands after it.
    Task<bool> applyScene(ShowcaseShot shot, bool forExport = false);
    // The shot's render state as the last applyScene left the scene.
    ShowcaseRenderState stateFor(const ShowcaseShot& shot) const;
    // Completes once the apply loop now running (if any) has finished.
    Task<void> inFlight();

    void reset();
    void setIcon(const QImage& icon);
    // The home screens are drawn again on the next shot, for what they show that is not in the
    // shot (the app's name, the backdrop).
    void invalidateScreens();
    void updateCatalog(ShowcaseAssetCatalog catalog, ShowcaseDriverAssetFetch fetch);
    void dispose();

    ShowcaseSceneStatus status() const;
    // Listeners hear of every status change.
    ValueNotifier<ShowcaseSceneStatus>& statusNotifier();
    ValueNotifier<std::optional<std::string>>& missingScreenFile();
    ValueNotifier<std::optional<std::string>>& preparingScreenVideo();
    const ShowcaseAssetCatalog& catalog() const;

    struct Impl;

  private:
    std::shared_ptr<Impl> _impl;
};

// A driver lent to an off-screen user; release() is called once when done with it.
struct ShowcaseSceneLease {
    ShowcaseSceneDriver* driver = nullptr;
    std::function<void()> release{};
};

}  // namespace vd
