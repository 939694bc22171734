// The one way in for code outside the Showcase screen that needs its 3D scene (the MCP render
// tool, the File menu's export): the live viewport when one is shown, else a headless driver made
// for the occasion.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/provider_container.h"
#include "framework/providers/providers.h"
#include "services/showcase/driver/showcase_scene_driver.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

class BinaryMessenger;

// How long a render or an export waits for the icon of the design as it is now.
inline constexpr std::chrono::seconds kShowcaseIconWait{60};

// The icon of the design could not be put on the device screen: its render failed (the text
// carries the render's own message) or it did not land within kShowcaseIconWait.
class ShowcaseIconUnavailable : public std::runtime_error {
  public:
    explicit ShowcaseIconUnavailable(const std::string& reason)
        : std::runtime_error("the icon of the design could not be drawn - " + reason), _reason(reason) {}
    const std::string& reason() const { return _reason; }
    // Its icon did not land within kShowcaseIconWait.
    static ShowcaseIconUnavailable late() {
        return ShowcaseIconUnavailable("it was not drawn within " + std::to_string(kShowcaseIconWait.count()) + " s");
    }

  private:
    std::string _reason;
};

// What the live viewport offers to borrowers.
class ShowcaseLiveScene {
  public:
    virtual ~ShowcaseLiveScene() = default;
    // None while the viewport is still waiting for its catalog.
    virtual ShowcaseSceneDriver* liveDriver() = 0;
    // The same driver as a handle that keeps it alive while held (an export's frames outlast a
    // viewport that goes meanwhile); none where the scene lends no such handle.
    virtual std::shared_ptr<ShowcaseSceneDriver> sharedDriver() { return nullptr; }
    // Presents the shot at the playhead again.
    virtual void presentCurrent() = 0;
    // While held, the viewport keeps its newest shot instead of presenting it, so a borrower's
    // frames are never mixed with the live view's; releasing presents the playhead's shot.
    virtual void holdShots(bool hold) = 0;
    // Completes once the driver holds the icon of the design as it is now: a change since the last
    // icon (an open, an edit, a picture or a baked input that landed) is drawn first, without the
    // pause an edit waits for. False when the scene went meanwhile; throws ShowcaseIconUnavailable
    // when the icon's render failed or did not land within kShowcaseIconWait. A scene without an
    // icon of its own to draw answers true at once.
    virtual Task<bool> currentIcon() { co_return true; }
};

class ShowcaseLiveSceneRegistry {
  public:
    static ShowcaseLiveSceneRegistry& instance();
    ShowcaseLiveScene* live() const { return _live; }
    void setLive(ShowcaseLiveScene* scene) {
        _live = scene;
        if (_holding && scene) scene->holdShots(true);
        if (_changed) _changed();
    }
    // Holds the live scene's shots, and those of one that registers meanwhile (a viewport built
    // anew after an open while a borrower renders), until released; releasing presents the
    // playhead's shot of the scene live then.
    void holdShots(bool hold) {
        _holding = hold;
        if (_live) _live->holdShots(hold);
    }
    // A newer viewport that registered meanwhile stays registered.
    void clearLive(ShowcaseLiveScene* scene) {
        if (_live != scene) return;
        _live = nullptr;
        if (_changed) _changed();
    }
    // Called whenever the live scene comes or goes: what offers an export follows it (the
    // viewport registers after the screen around it has been built). One watcher; null stops it.
    void setOnChanged(std::function<void()> changed) { _changed = std::move(changed); }

  private:
    ShowcaseLiveScene* _live = nullptr;
    bool _holding = false;
    std::function<void()> _changed;
};

// The side of the icon the home screens show.
inline constexpr int kShowcaseIconPx = 1024;

// The icon render's picture at kShowcaseIconPx; throws ShowcaseIconUnavailable with the render's
// own message when it fails, or when it has not landed within kShowcaseIconWait.
Task<QImage> showcaseIconWithin(ShowcaseIconRender render);

// The screen builder every driver made here uses; the Showcase screen provides the painter.
extern const Provider<ShowcaseScreenBuilder> showcaseScreenBuilderProvider;

// Lends the live driver once it holds the current icon or a headless one (release disposes it);
// the live view holds its shots until the release, which re-presents the playhead's shot. None,
// after a debug line, when the catalog or the fetch function is unavailable. Throws
// ShowcaseIconUnavailable when the icon cannot be drawn (in time); a headless driver is disposed
// before the failure reaches the caller. One lease is out at a time: a second waits until the
// first is released.
Task<std::optional<ShowcaseSceneLease>> showcaseSceneLease(ProviderContainer& providers);

// Where the host's native services are reached; none until the application sets it, and then
// drivers cannot decode screen videos.
extern const Provider<BinaryMessenger*> showcaseHostMessengerProvider;
// The options of every driver made here: screen videos decoded by the host when it is reachable.
ShowcaseSceneDriverOptions showcaseDriverOptions(ProviderContainer& providers);

// Adapters from the scene providers' fetch functions to the driver's.
ShowcaseDriverAssetFetch showcaseDriverAssetFetch(ProviderContainer& providers);
ShowcaseDriverSkyFetch showcaseDriverSkyFetch(ProviderContainer& providers);

}  // namespace vd
