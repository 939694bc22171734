#include "state/showcase/edit_scope/showcase_screen_build.h"

#include "framework/canvas/canvas.h"
#include "services/showcase/driver/showcase_decoy_apps.h"
#include "services/showcase/home_screen/appicon_home_screen_slots.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/studio_paint/appicon_home_screen_painter.h"
#include "state/showcase/edit_scope/showcase_home_atlas.h"
#include "state/showcase/edit_scope/showcase_screen_texture_size.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr uint32_t kWallpaperTheme = 0xFF151821u;

FillStyle defaultWallpaperGradient() {
    GradientFill gradient;
    gradient.stops = {{0xFF2A3040u, 0.0}, {kWallpaperTheme, 1.0}};
    gradient.angle = std::numbers::pi / 2;
    return gradient;
}

AppIconHomeScreenLayer layerOf(ShowcaseScreenLayer layer) {
    switch (layer) {
        case ShowcaseScreenLayer::wallpaper:
            return AppIconHomeScreenLayer::wallpaper;
        case ShowcaseScreenLayer::content:
            return AppIconHomeScreenLayer::content;
        default:
            return AppIconHomeScreenLayer::all;
    }
}

}  // namespace

ResolvedAppIconBackdrop showcaseWallpaperFor(const ResolvedAppIconBackdrop& backdrop) {
    const bool unusable = backdrop.kind == AppIconBackdropKind::theme ||
                          backdrop.kind == AppIconBackdropKind::checker ||
                          (backdrop.kind == AppIconBackdropKind::image && !backdrop.image);
    if (!unusable) return backdrop;
    ResolvedAppIconBackdrop wallpaper = backdrop;
    wallpaper.kind = AppIconBackdropKind::fill;
    wallpaper.fill = defaultWallpaperGradient();
    wallpaper.themeColor = kWallpaperTheme;
    wallpaper.image.reset();
    return wallpaper;
}

ResolvedAppIconBackdrop showcaseWallpaperForLook(const ShowcaseScreenLook& look,
                                                 const ResolvedAppIconBackdrop& backdrop,
                                                 const std::optional<QImage>& image) {
    if (!image && !look.wallpaperFill) return showcaseWallpaperFor(backdrop);
    ResolvedAppIconBackdrop wallpaper = backdrop;
    wallpaper.kind = image ? AppIconBackdropKind::image : AppIconBackdropKind::fill;
    wallpaper.fill = look.wallpaperFill ? *look.wallpaperFill : defaultWallpaperGradient();
    wallpaper.image = image;
    wallpaper.themeColor = kWallpaperTheme;
    return wallpaper;
}

std::pair<QImage, QImage> buildShowcaseScreen(const ShowcaseCatalogEntry& entry, const QImage& icon,
                                              const std::string& appName, const ShowcaseScreenLook& look,
                                              const ResolvedAppIconBackdrop& wallpaper, HomeScreenTileCache* tiles) {
    const AppIconDeviceScene scene = showcaseSceneOf(entry, look.iconPlacement);
    const std::optional<QString> atlasPath = showcaseAtlasFor(entry, scene);
    const bool colourful = look.decoyStyle == ShowcaseDecoyStyle::colourful;
    const bool phoneAtlas = atlasPath && *atlasPath == QLatin1String(kShowcasePhoneAtlas);
    // The atlas is decoded only where its tiles are painted; it goes with this call.
    std::optional<QImage> atlas;
    if (atlasPath && colourful && look.layer != ShowcaseScreenLayer::wallpaper) atlas = loadShowcaseAtlas(*atlasPath);
    const QSize size = showcaseScreenTextureSize(entry.screen, scene.screenAspect, phoneAtlas && colourful);
    const ShowcaseAtlasApps atlasApps = atlas ? showcaseAtlasAppsFor(entry, scene, *atlas) : ShowcaseAtlasApps{};

    AppIconHomeScreenPainter painter;
    painter.scene = scene;
    painter.icon = icon;
    painter.appName = appName;
    painter.apps = std::make_shared<const HomeScreenAppSet>(showcaseDecoyAppsWith(
        look.decoyStyle, scene, showcaseDecoyPicturesOf(look.decoyImages), atlasApps.dock, atlasApps.grid));
    painter.backdrop = wallpaper;
    painter.layer = layerOf(look.layer);
    // The slot the renderer draws the icon in as its own layer stays empty in the texture.
    painter.omitGridIcon = look.iconLayerSlot == ShowcaseIconSlot::grid;
    painter.omitDockIcon = look.iconLayerSlot == ShowcaseIconSlot::dock;
    painter.tiles = tiles;

    QImage screen(size, QImage::Format_RGBA8888_Premultiplied);
    screen.fill(Qt::transparent);
    {
        Canvas canvas(screen);
        painter.paint(canvas, QSizeF(size));
    }

    QImage masked(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    masked.fill(Qt::transparent);
    {
        QPainter paint(&masked);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = appIconArtworkBox(scene, QRectF(0, 0, 1024, 1024));
        paint.setClipPath(scene.iconPath(box));
        if (!icon.isNull()) paint.drawImage(box, icon);
    }
    return {masked, screen};
}

}  // namespace vd
