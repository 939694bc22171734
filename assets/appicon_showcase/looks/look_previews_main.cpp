// Build-time tool: renders the preview picture of every built-in look, the default phone under the
// look's lights and grade, into <assets>/appicon_showcase/looks/<id>.jpg with the real 3D renderer.
// It redraws only pictures missing or older than the tool or the catalog. Arguments: the assets
// folder, the catalog file, the folder of the generated models and that of the environments.
#include "framework/providers/provider_container.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/library/showcase_look.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/edit_scope/showcase_still_render.h"
#include "state/showcase/scene/showcase_scene_providers.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

constexpr const char* kDevice = "phone_island";
// Rendered 16:9 so the phone keeps its margins, then cut to the tile's 4:3.
constexpr QSize kLookRenderSize(640, 360);
constexpr QSize kLookPictureSize(480, 360);

struct Paths {
    QDir assets;
    QString catalog;
    std::filesystem::path models;
    std::filesystem::path environments;
};

// A plain stand-in for the user's icon: the pictures are about the light, not the app.
vd::Task<QImage> paintedIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&icon);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, QColor(0x5B, 0x8D, 0xEF));
    gradient.setColorAt(1, QColor(0x3A, 0x4F, 0xC8));
    painter.fillRect(icon.rect(), gradient);
    co_return icon;
}

std::vector<vd::Override> localScene(const Paths& paths) {
    const vd::ShowcaseAssetCatalog catalog = vd::ShowcaseAssetCatalog::bundledFrom(paths.catalog);
    return {
        vd::showcaseLatestCatalogProvider.overrideWithValue(std::optional<vd::ShowcaseAssetCatalog>(catalog)),
        vd::showcaseAssetFetchProvider.overrideWithValue(
            vd::ShowcaseAssetFetch([catalog, paths](const std::string& id) {
                const vd::ShowcaseCatalogEntry* entry = catalog[id];
                if (!entry) return QtFuture::makeReadyFuture(vd::ShowcaseAssetResult::notFound());
                std::filesystem::path file = paths.models / (id + ".glb");
                if (!std::filesystem::exists(file)) file = paths.environments / id / (id + "_ibl.ktx");
                if (!std::filesystem::exists(file)) return QtFuture::makeReadyFuture(vd::ShowcaseAssetResult::notFound());
                return QtFuture::makeReadyFuture(vd::ShowcaseAssetResult::readyAt(file, *entry));
            })),
        vd::showcaseIconRenderProvider.overrideWithValue(vd::ShowcaseIconRender(paintedIcon)),
    };
}

using Render = std::function<vd::Task<std::optional<QImage>>(vd::ProviderContainer&)>;

struct Picture {
    QString path;
    Render render;
};

vd::Task<std::optional<QImage>> renderLook(vd::ProviderContainer& providers, vd::ShowcaseLook look) {
    std::optional<vd::ShowcaseTimeline> timeline = vd::showcaseStarterFor(providers, kDevice);
    if (!timeline) co_return std::nullopt;
    // The whole phone, a little turned and sharp: the light on it and on the floor is what tells
    // the looks apart.
    vd::ShowcaseOrbitKey camera;
    camera.yawDeg = -28;
    camera.pitchDeg = 6;
    camera.distanceM = 0.62;
    *timeline = vd::showcaseWriteTrackValue(*timeline, vd::ShowcaseTrackId::camera, 0, vd::ShowcaseKeyValue(camera));
    vd::ShowcaseSettingsChange frame;
    frame.aspect = vd::ShowcaseAspect::landscape16x9;
    frame.blurMode = vd::ShowcaseBlurMode::off;
    *timeline = vd::showcaseWithSettings(*timeline, vd::showcaseApplyLook(timeline->settings.copyWith(frame), look));
    const std::optional<QImage> still =
        co_await vd::renderShowcaseStill(providers, *timeline, kDevice, 0, kLookRenderSize);
    if (!still) co_return std::nullopt;
    const QRect cut((kLookRenderSize.width() - kLookPictureSize.width()) / 2, 0, kLookPictureSize.width(),
                    kLookPictureSize.height());
    co_return still->copy(cut);
}

std::vector<Picture> pictures(const Paths& paths) {
    std::vector<Picture> all;
    for (const vd::ShowcaseLook& look : vd::showcaseLooks())
        all.push_back({paths.assets.filePath(QStringLiteral("appicon_showcase/looks/%1.jpg")
                                                 .arg(QString::fromStdString(look.id))),
                       [look](vd::ProviderContainer& providers) { return renderLook(providers, look); }});
    return all;
}

bool upToDate(const QString& path, const QDateTime& since) {
    const QFileInfo file(path);
    return file.exists() && file.size() > 0 && file.lastModified() >= since;
}

vd::Task<bool> renderStale(const Paths& paths, QDateTime since) {
    std::vector<Picture> stale;
    for (Picture& picture : pictures(paths))
        if (!upToDate(picture.path, since)) stale.push_back(std::move(picture));
    if (stale.empty()) co_return true;
    const vd::ShowcaseRendererAvailability availability = co_await vd::ShowcaseRenderer::instance().probe();
    if (!std::holds_alternative<vd::ShowcaseAvailable>(availability)) {
        std::fprintf(stderr, "look_previews: the 3D renderer cannot start here\n");
        co_return false;
    }
    vd::ProviderContainer providers(localScene(paths));
    bool ok = true;
    for (const Picture& picture : stale) {
        const std::optional<QImage> image = co_await picture.render(providers);
        if (!image || image->isNull() || !QDir().mkpath(QFileInfo(picture.path).path()) ||
            !image->save(picture.path, "JPG", 88)) {
            std::fprintf(stderr, "look_previews: %s could not be made\n", qPrintable(picture.path));
            ok = false;
        }
    }
    co_await vd::ShowcaseRenderer::disposeIfStarted();
    co_return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <assets folder> <catalog.json> <models folder> <environments folder>\n",
                     argv[0]);
        return 2;
    }
    // Only the renderer needs the display; the tool itself shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The home screen's pictures and the materials come from the assets being built.
    qputenv("VIRELDECK_ASSETS_DIR", argv[1]);
    QGuiApplication app(argc, argv);
    const Paths paths{QDir(QString::fromLocal8Bit(argv[1])), QString::fromLocal8Bit(argv[2]), argv[3], argv[4]};
    const QDateTime since = std::max(QFileInfo(QCoreApplication::applicationFilePath()).lastModified(),
                                     QFileInfo(paths.catalog).lastModified());
    return QCoro::waitFor(renderStale(paths, since)) ? 0 : 1;
}
