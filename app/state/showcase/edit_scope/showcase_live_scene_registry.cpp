#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include "services/showcase/media/native_video_decoder.h"

#include "core/l10n/localized.h"
#include "framework/logging/log.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_home_atlas.h"
#include "state/showcase/edit_scope/showcase_icon_picture.h"
#include "state/showcase/edit_scope/showcase_screen_build.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/studio/appicon_backdrop_resolution.h"
#include "state/studio/appicon_studio_controller.h"

#include <QCoro/QCoroFuture>

#include <exception>
#include <memory>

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

}  // namespace

ShowcaseLiveSceneRegistry& ShowcaseLiveSceneRegistry::instance() {
    static ShowcaseLiveSceneRegistry registry;
    return registry;
}

const Provider<ShowcaseScreenBuilder> showcaseScreenBuilderProvider([](Ref& ref) {
    ProviderContainer* providers = &ref.container();
    return ShowcaseScreenBuilder([providers](ShowcaseCatalogEntry entry, QImage icon,
                                             ShowcaseScreenLook look) -> Task<std::pair<QImage, QImage>> {
        std::string name =
            QString::fromStdString(providers->read(appIconStudioProvider).brief.name()).trimmed().toStdString();
        if (name.empty()) name = localized("Your App").toStdString();
        const std::shared_ptr<AppIconBackdropImageSource> images = providers->read(appIconBackdropImagesProvider);
        std::optional<QImage> picture = showcaseLookWallpaperPicture(images.get(), look);
        if (!picture) picture = showcaseDefaultWallpaperFor(entry, look, false);
        const ResolvedAppIconBackdrop wallpaper = showcaseWallpaperForLook(look, ResolvedAppIconBackdrop{}, picture);
        co_return buildShowcaseScreen(entry, icon, name, look, wallpaper);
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
    if (ShowcaseLiveScene* live = ShowcaseLiveSceneRegistry::instance().live(); live && live->liveDriver()) {
        live->holdShots(true);
        ShowcaseSceneLease lease{live->liveDriver(), [] {
                                     // The viewport may have gone while the lease was out.
                                     if (ShowcaseLiveScene* now = ShowcaseLiveSceneRegistry::instance().live())
                                         now->holdShots(false);
                                 }};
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
        const ShowcaseIconRender render = showcaseIconPictureRender(providers);
        QImage icon = co_await render(1024);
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

}  // namespace vd
