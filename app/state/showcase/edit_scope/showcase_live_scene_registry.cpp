#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include "services/showcase/media/native_video_decoder.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/timeout.h"
#include "framework/logging/log.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_icon_picture.h"
#include "state/showcase/edit_scope/showcase_screen_painting.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/studio/appicon_backdrop_resolution.h"
#include "state/studio/appicon_studio_controller.h"

#include <QCoro/QCoroFuture>

#include <exception>
#include <memory>
#include <utility>

namespace vd {
namespace {

// Free coroutines: their parameters live in the frame, unlike a lambda's captures.
Task<ShowcaseAssetResult> fetchAsset(ShowcaseAssetFetch fetch, std::string id) {
    QFuture<ShowcaseAssetResult> future = fetch(id);
    co_return co_await future;
}

Task<std::optional<QByteArray>> fetchSky(ShowcaseSkyFetch fetch, std::string environmentId,
                                         std::optional<ShowcaseCatalogEntry> entry) {
    QFuture<std::optional<QByteArray>> future = fetch(environmentId, entry);
    co_return co_await future;
}

// Waits for a picture the screen shows while it is decoding; one that failed before is not waited for.
Task<void> awaitPicture(std::shared_ptr<AppIconBackdropImageSource> images, std::optional<std::string> path) {
    if (!images || !path || path->empty() || images->picture(*path) || images->hasFailed(*path)) co_return;
    co_await images->load(*path);
}

Task<std::pair<QImage, QImage>> buildScreen(ProviderContainer* providers, ShowcaseCatalogEntry entry, QImage icon,
                                            ShowcaseScreenLook look) {
    const std::shared_ptr<AppIconBackdropImageSource> images = providers->read(appIconBackdropImagesProvider);
    co_await awaitPicture(images, look.wallpaperImage);
    const AppIconBackdrop& backdrop = providers->read(appIconStudioProvider).backdrop;
    if (backdrop.kind == AppIconBackdropKind::image) co_await awaitPicture(images, backdrop.imagePath);

    // Read after the waits: the name and the backdrop are those of the moment the screen is drawn.
    std::optional<QImage> picture;
    if (images && look.wallpaperImage && !look.wallpaperImage->empty()) picture = images->picture(*look.wallpaperImage);
    std::string name =
        QString::fromStdString(providers->read(appIconStudioProvider).brief.name()).trimmed().toStdString();
    if (name.empty()) name = localized("Your App").toStdString();
    const uint32_t themeColor = providers->read(tessarynPaletteProvider).background;
    const ResolvedAppIconBackdrop resolved = resolveAppIconBackdropWith(*providers, themeColor);
    Task<std::pair<QImage, QImage>> painting = paintShowcaseScreen(std::move(entry), std::move(icon), std::move(name),
                                                                   std::move(look), resolved, std::move(picture));
    co_return co_await painting;
}

// The lease out now, opened when it is given back. The renderer is one: two borrowers at once
// would each apply their shot and capture whichever landed last (a template preview's backdrop in
// an agent's still).
std::shared_ptr<OneShotGate>& leaseOut() {
    static std::shared_ptr<OneShotGate> gate;
    return gate;
}

Task<void> awaitLeaseTurn() {
    while (std::shared_ptr<OneShotGate> out = leaseOut()) co_await *out;
    leaseOut() = std::make_shared<OneShotGate>();
}

void endLeaseTurn() {
    if (std::shared_ptr<OneShotGate> out = std::exchange(leaseOut(), nullptr)) out->open();
}

Task<std::optional<ShowcaseSceneLease>> takeLease(ProviderContainer& providers);

}  // namespace

Task<QImage> showcaseIconWithin(ShowcaseIconRender render) {
    std::optional<QImage> icon;
    std::string failure;
    try {
        Task<std::optional<QImage>> drawing = withTimeout(render(kShowcaseIconPx), kShowcaseIconWait);
        icon = co_await drawing;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) throw ShowcaseIconUnavailable(failure);
    if (!icon) throw ShowcaseIconUnavailable::late();
    co_return std::move(*icon);
}

ShowcaseLiveSceneRegistry& ShowcaseLiveSceneRegistry::instance() {
    static ShowcaseLiveSceneRegistry registry;
    return registry;
}

const Provider<ShowcaseScreenBuilder> showcaseScreenBuilderProvider([](Ref& ref) {
    ProviderContainer* providers = &ref.container();
    return ShowcaseScreenBuilder([providers](ShowcaseCatalogEntry entry, QImage icon, ShowcaseScreenLook look) {
        return buildScreen(providers, std::move(entry), std::move(icon), std::move(look));
    });
});

const Provider<BinaryMessenger*> showcaseHostMessengerProvider([](Ref&) -> BinaryMessenger* { return nullptr; });

ShowcaseSceneDriverOptions showcaseDriverOptions(ProviderContainer& providers) {
    ShowcaseSceneDriverOptions options;
    if (BinaryMessenger* messenger = providers.read(showcaseHostMessengerProvider))
        options.videos = NativeVideoDecoder(*messenger);
    return options;
}

ShowcaseDriverAssetFetch showcaseDriverAssetFetch(ProviderContainer& providers) {
    ShowcaseAssetFetch fetch = providers.read(showcaseAssetFetchProvider);
    return [fetch](std::string id) { return fetchAsset(fetch, std::move(id)); };
}

ShowcaseDriverSkyFetch showcaseDriverSkyFetch(ProviderContainer& providers) {
    ShowcaseSkyFetch fetch = providers.read(showcaseSkyFetchProvider);
    if (!fetch) return {};
    return [fetch](std::string environmentId, std::optional<ShowcaseCatalogEntry> entry) {
        return fetchSky(fetch, std::move(environmentId), std::move(entry));
    };
}

Task<std::optional<ShowcaseSceneLease>> showcaseSceneLease(ProviderContainer& providers) {
    Task<void> waiting = awaitLeaseTurn();
    co_await waiting;
    std::optional<ShowcaseSceneLease> lease;
    std::exception_ptr failure;
    try {
        Task<std::optional<ShowcaseSceneLease>> taking = takeLease(providers);
        lease = co_await taking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!lease) {
        endLeaseTurn();
        if (failure) std::rethrow_exception(failure);
        co_return std::nullopt;
    }
    // The live view keeps its shots while the scene is lent, a headless driver's included: it
    // renders through the same renderer.
    ShowcaseLiveSceneRegistry::instance().holdShots(true);
    lease->release = [release = std::move(lease->release)] {
        if (release) release();
        ShowcaseLiveSceneRegistry::instance().holdShots(false);
        endLeaseTurn();
    };
    co_return lease;
}

namespace {

Task<std::optional<ShowcaseSceneLease>> takeLease(ProviderContainer& providers) {
    ShowcaseLiveSceneRegistry& registry = ShowcaseLiveSceneRegistry::instance();
    // A viewport that goes while its icon is drawn hands over to the next one, or to a headless driver.
    for (ShowcaseLiveScene* live = registry.live(); live && live->liveDriver(); live = registry.live()) {
        Task<bool> drawing = live->currentIcon();
        if (!co_await drawing || registry.live() != live || !live->liveDriver()) continue;
        // The driver outlives a viewport that goes while the lease is out.
        ShowcaseSceneLease lease{live->liveDriver(), [kept = live->sharedDriver()]() mutable { kept.reset(); }};
        co_return lease;
    }

    std::optional<ShowcaseAssetCatalog> catalog;
    ShowcaseDriverAssetFetch fetch;
    std::exception_ptr failure;
    try {
        catalog = co_await providers.future(showcaseReadyCatalogProvider);
        fetch = showcaseDriverAssetFetch(providers);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!catalog || !fetch) {
        logDebug(
            "[showcase]",
            failureText("headless scene", failure ? failure : std::make_exception_ptr(std::runtime_error("no fetch"))));
        co_return std::nullopt;
    }

    auto driver = std::make_unique<ShowcaseSceneDriver>(providers.read(showcaseScreenBuilderProvider), *catalog, fetch,
                                                        showcaseDriverSkyFetch(providers), ShowcaseRenderer::instance(),
                                                        showcaseDriverOptions(providers));
    try {
        Task<QImage> drawing = showcaseIconWithin(showcaseIconPictureRender(providers));
        QImage icon = co_await drawing;
        driver->setIcon(icon);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Not left behind: nobody would ever release it.
        driver->dispose();
        std::rethrow_exception(failure);
    }
    ShowcaseSceneDriver* raw = driver.release();
    co_return ShowcaseSceneLease{raw, [raw] {
                                     raw->dispose();
                                     delete raw;
                                 }};
}

}  // namespace

}  // namespace vd
