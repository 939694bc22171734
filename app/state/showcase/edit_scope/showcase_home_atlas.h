// The app-icon atlases that ship with the application: grids of square app tiles that the home
// screens of the phone and the laptop cut their neighbour apps from.
#pragma once

#include "core/constants/appicon_device_scene.h"
#include "core/constants/home_screen_app.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_screen_look.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vd {

inline constexpr const char* kShowcaseMacDockAtlas = "appicon_showcase/macbook_dock.png";
inline constexpr const char* kShowcasePhoneAtlas = "appicon_showcase/iphone_home_apps.png";

// The atlas for a device (relative to the assets folder): the laptop's dock, any phone's home
// screen, none for other devices.
std::optional<QString> showcaseAtlasFor(const ShowcaseCatalogEntry& entry, const AppIconDeviceScene& scene);

// The decoded atlas; throws std::runtime_error when it cannot be read.
QImage loadShowcaseAtlas(const QString& relativePath);

// One app per name cut from the atlas: cell side = atlas width / columns, the i-th name in cell
// i + start (row by row), shrunk by inset on every side; shown as that picture cell.
std::vector<HomeScreenApp> showcaseAtlasApps(const QImage& atlas, const std::vector<std::string>& names, int columns,
                                             int start = 0, double inset = 0);

struct ShowcaseAtlasApps {
    std::optional<std::vector<HomeScreenApp>> dock;
    std::optional<std::vector<HomeScreenApp>> grid;
};

// The laptop's dock takes its 21 apps; a phone's grid its 16 apps and its dock the first
// (dock count - 1) of the four dock apps from cell 16 on.
ShowcaseAtlasApps showcaseAtlasAppsFor(const ShowcaseCatalogEntry& entry, const AppIconDeviceScene& scene,
                                       const QImage& atlas);

inline constexpr const char* kShowcaseDefaultWallpaper = "appicon_showcase/macbook_pro_wallpaper.jpg";

// The shipped wallpaper picture for a look that names neither a wallpaper picture that loaded nor a
// fill, on the laptop and on phones; none elsewhere, or when the picture does not decode (the
// look then falls back as if it named none).
std::optional<QImage> showcaseDefaultWallpaperFor(const ShowcaseCatalogEntry& entry, const ShowcaseScreenLook& look,
                                                  bool hasWallpaperPicture);

}  // namespace vd
