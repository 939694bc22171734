#include "support/showcase_display_fixture.h"

#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/histories/showcase_history_seams.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "support/shipped_showcase_catalog.h"
#include "support/test_paths.h"

#include <QFuture>
#include <QWidget>

#include <filesystem>

namespace vd {
namespace {

// The picture is painted before the task starts: the task holds it, not the caller's function.
Task<QImage> ready(QImage image) {
    co_return image;
}

}  // namespace

std::vector<Override> localShowcaseAssetOverrides() {
    const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
    const std::filesystem::path models = test::buildPath(VD_TEST_SHOWCASE_MODELS).toStdString();
    const std::filesystem::path environments = test::buildPath(VD_TEST_SHOWCASE_ENVS).toStdString();
    return {
        showcaseLatestCatalogProvider.overrideWithValue(std::optional<ShowcaseAssetCatalog>(catalog)),
        showcaseAssetFetchProvider.overrideWithValue(
            ShowcaseAssetFetch([catalog, models, environments](const std::string& id) {
                const ShowcaseCatalogEntry* entry = catalog[id];
                if (!entry) return QtFuture::makeReadyFuture(ShowcaseAssetResult::notFound());
                std::filesystem::path file = models / (id + ".glb");
                if (!std::filesystem::exists(file)) file = environments / id / (id + "_ibl.ktx");
                if (!std::filesystem::exists(file)) return QtFuture::makeReadyFuture(ShowcaseAssetResult::notFound());
                return QtFuture::makeReadyFuture(ShowcaseAssetResult::readyAt(file, *entry));
            })),
    };
}

std::vector<Override> showcaseDisplayOverrides(std::function<QImage(int sizePx)> icon) {
    std::vector<Override> all = localShowcaseAssetOverrides();
    all.push_back(showcaseIconRenderProvider.overrideWithValue(
        ShowcaseIconRender([icon = std::move(icon)](int size) { return ready(icon(size)); })));
    all.push_back(openDocumentSessionIdsProvider.overrideWithValue(std::vector<std::string>{"session"}));
    return all;
}

void saveShowcaseScreenshot(QWidget& widget, const char* name) {
    const QByteArray folder = qgetenv("VD_SHOWCASE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) widget.grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + name);
}

}  // namespace vd
