#include "state/showcase/edit_scope/showcase_home_atlas.h"

#include "framework/assets/asset_paths.h"
#include "framework/logging/log.h"
#include "engine/image/decode/srgb_decode.h"


#include <algorithm>
#include <stdexcept>

namespace vd {
namespace {

const std::vector<std::string> kMacDockApps{
    "Finder",          "Apps",      "Safari",    "Messages", "Mail", "Maps",  "Photos", "FaceTime",  "Phone",
    "Calendar",        "Contacts",  "Reminders", "Notes",    "TV",   "Music", "Games",  "App Store", "iPhone Mirroring",
    "System Settings", "Downloads", "Trash"};
const std::vector<std::string> kPhoneGridApps{"FaceTime",  "Calendar", "Photos", "Camera",  "Mail",  "Notes",
                                              "Reminders", "Clock",    "News",   "TV",      "Games", "App Store",
                                              "Maps",      "Health",   "Wallet", "Settings"};
const std::vector<std::string> kPhoneDockApps{"Phone", "Safari", "Messages", "Music"};
constexpr double kPhoneInset = 3;

}  // namespace

std::optional<QString> showcaseAtlasFor(const ShowcaseCatalogEntry& entry, const AppIconDeviceScene& scene) {
    if (entry.id == "macbook_pro") return QString::fromLatin1(kShowcaseMacDockAtlas);
    if (scene.kind == AppIconDeviceKind::iphone) return QString::fromLatin1(kShowcasePhoneAtlas);
    return std::nullopt;
}

QImage loadShowcaseAtlas(const QString& relativePath) {
    try {
        return decodeImageFileSrgbSync(assetPath(relativePath));
    } catch (const ImageDecodeError& error) {
        throw std::runtime_error("App atlas " + relativePath.toStdString() + ": " + error.what());
    }
}

std::vector<HomeScreenApp> showcaseAtlasApps(const QImage& atlas, const std::vector<std::string>& names, int columns,
                                             int start, double inset) {
    if (columns < 1) throw std::invalid_argument("An atlas has at least one column");
    const double cell = static_cast<double>(atlas.width()) / columns;
    std::vector<HomeScreenApp> apps;
    apps.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const int k = static_cast<int>(i) + start;
        const QRectF source(
            QRectF((k % columns) * cell, (k / columns) * cell, cell, cell).adjusted(inset, inset, -inset, -inset));
        apps.push_back(blankHomeScreenApp().copyWith(names[i], std::nullopt, std::nullopt, atlas, source, false));
    }
    return apps;
}

ShowcaseAtlasApps showcaseAtlasAppsFor(const ShowcaseCatalogEntry& entry, const AppIconDeviceScene& scene,
                                       const QImage& atlas) {
    ShowcaseAtlasApps apps;
    if (entry.id == "macbook_pro") {
        apps.dock = showcaseAtlasApps(atlas, kMacDockApps, 6);
        return apps;
    }
    apps.grid = showcaseAtlasApps(atlas, kPhoneGridApps, 4, 0, kPhoneInset);
    const size_t dockCount = static_cast<size_t>(std::clamp(scene.dockCount - 1, 0, 4));
    const std::vector<std::string> dockNames(kPhoneDockApps.begin(), kPhoneDockApps.begin() + dockCount);
    apps.dock = showcaseAtlasApps(atlas, dockNames, 4, 16, kPhoneInset);
    return apps;
}

std::optional<QImage> showcaseDefaultWallpaperFor(const ShowcaseCatalogEntry& entry, const ShowcaseScreenLook& look,
                                                  bool hasWallpaperPicture) {
    if (hasWallpaperPicture || look.wallpaperFill) return std::nullopt;
    const std::string scene = entry.scene.value_or("");
    const bool shows =
        entry.id == "macbook_pro" || scene == "iphone" || scene == "duo" || scene == "duo_outer" || scene == "android";
    if (!shows) return std::nullopt;
    try {
        return decodeImageFileSrgbSync(assetPath(QString::fromLatin1(kShowcaseDefaultWallpaper)));
    } catch (const ImageDecodeError& error) {
        logDebug("[showcase]", std::string("default wallpaper: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace vd
