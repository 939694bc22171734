// A device home screen around the user's app icon: wallpaper, status or menu bar, a grid of
// decoy apps with labels, page dots, the dock and the camera cut-out, all in proportion to the
// screen rectangle so one painter serves every texture size. The screen shows one fixed moment.
#pragma once

#include "core/constants/appicon_device_scene.h"
#include "core/constants/home_screen_app.h"
#include "framework/canvas/canvas.h"
#include "services/studio_paint/resolved_appicon_backdrop.h"

#include <QImage>
#include <QSizeF>

#include <cstddef>
#include <memory>
#include <string>

namespace vd {

class HomeScreenTileCache;

// all: everything; wallpaper: the wallpaper alone; content: everything but the wallpaper.
enum class AppIconHomeScreenLayer { all, wallpaper, content };

struct AppIconHomeScreenPainter {
    AppIconDeviceScene scene{};
    QImage icon{};  // any pixel size; scaled into its slot
    std::string appName;
    std::shared_ptr<const HomeScreenAppSet> apps{};  // none: no decoys
    ResolvedAppIconBackdrop backdrop{};
    AppIconHomeScreenLayer layer = AppIconHomeScreenLayer::all;
    bool omitGridIcon = false;  // the grid box stays empty; its label is still drawn
    bool omitDockIcon = false;
    // The decoy tile rasters drawn with; null: the process's, which only the UI thread may use.
    HomeScreenTileCache* tiles = nullptr;

    // Draws into the rectangle from the origin to `size`; nothing for an empty size.
    void paint(Canvas& canvas, QSizeF size) const;
    // False only when nothing that shows would change: the same icon and app set objects, the
    // same scene, equal backdrops, name, flags and layer.
    bool shouldRepaint(const AppIconHomeScreenPainter& old) const;

    // The key of the scene's tile outline for the raster caches.
    size_t shapeKey() const;
};

}  // namespace vd
