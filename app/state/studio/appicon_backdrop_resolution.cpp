/*
 * Reads the studio's backdrop, the checkerboard preset and the picture source from the container
 * and passes them, with the caller's theme colour, to the resolver.
 */
#include "state/studio/appicon_backdrop_resolution.h"

#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"
#include "state/studio/appicon_studio_controller.h"

namespace vd {

const Provider<std::string> checkerPresetIdProvider([](Ref&) { return std::string("dark"); });

const Provider<std::shared_ptr<AppIconBackdropImageSource>> appIconBackdropImagesProvider(
    [](Ref&) -> std::shared_ptr<AppIconBackdropImageSource> { return AppIconBackdropImageCache::shared(); });

ResolvedAppIconBackdrop resolveAppIconBackdropWith(ProviderContainer& container, uint32_t themeColor) {
    const AppIconBackdrop backdrop = container.read(appIconStudioProvider).backdrop;
    const std::string presetId = container.read(checkerPresetIdProvider);
    // Held in a local so that the raw pointer passed below stays valid for the whole call.
    const std::shared_ptr<AppIconBackdropImageSource> images = container.read(appIconBackdropImagesProvider);
    return resolveAppIconBackdrop(backdrop, presetId, themeColor, images.get());
}

}  // namespace vd
