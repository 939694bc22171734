// The two pictures a device screen showing the App icon needs: the home screen at the device
// screen's pixel size, with the user's icon among neighbour apps on a wallpaper, and the icon
// alone in its mask at 1024 x 1024.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_screen_look.h"
#include "services/studio_paint/resolved_appicon_backdrop.h"

#include <QImage>

#include <optional>
#include <string>
#include <utility>

namespace vd {

class HomeScreenTileCache;

// (icon, screen). `tiles`: the decoy tile rasters to draw with; null for the process's, which
// only the UI thread may use.
std::pair<QImage, QImage> buildShowcaseScreen(const ShowcaseCatalogEntry& entry, const QImage& icon,
                                              const std::string& appName, const ShowcaseScreenLook& look,
                                              const ResolvedAppIconBackdrop& wallpaper,
                                              HomeScreenTileCache* tiles = nullptr);

// Theme and checker backdrops, and pictures that did not load, become the default dark gradient.
ResolvedAppIconBackdrop showcaseWallpaperFor(const ResolvedAppIconBackdrop& backdrop);
ResolvedAppIconBackdrop showcaseWallpaperForLook(const ShowcaseScreenLook& look,
                                                 const ResolvedAppIconBackdrop& backdrop,
                                                 const std::optional<QImage>& image);

}  // namespace vd
