#include "state/showcase/edit_scope/showcase_screen_painting.h"

#include "framework/async/serial_queue.h"
#include "services/studio_paint/home_screen_tile_cache.h"
#include "state/showcase/edit_scope/showcase_home_atlas.h"
#include "state/showcase/edit_scope/showcase_screen_build.h"

namespace vd {
namespace {

// The process's decoy tile cache belongs to the UI thread: this thread keeps its own, which
// only its jobs touch, one after another.
struct ScreenPaintingThread {
    SerialQueue queue;
    HomeScreenTileCache tiles;
};

ScreenPaintingThread& paintingThread() {
    static ScreenPaintingThread thread;
    return thread;
}

}  // namespace

Task<std::pair<QImage, QImage>> paintShowcaseScreen(ShowcaseCatalogEntry entry, QImage icon, std::string appName,
                                                    ShowcaseScreenLook look, ResolvedAppIconBackdrop backdrop,
                                                    std::optional<QImage> picture) {
    ScreenPaintingThread& thread = paintingThread();
    Task<std::pair<QImage, QImage>> painting = thread.queue.run(
        [&thread, entry = std::move(entry), icon = std::move(icon), appName = std::move(appName),
         look = std::move(look), backdrop = std::move(backdrop), picture = std::move(picture)] {
            const std::optional<QImage> shown = picture ? picture : showcaseDefaultWallpaperFor(entry, look, false);
            return buildShowcaseScreen(entry, icon, appName, look, showcaseWallpaperForLook(look, backdrop, shown),
                                       &thread.tiles);
        });
    co_return co_await painting;
}

}  // namespace vd
