#include "state/showcase/edit_scope/showcase_still_render.h"

#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_backdrop_key.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/scene/showcase_scene_providers.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace vd {

std::optional<ShowcaseTimeline> showcaseStarterFor(ProviderContainer& providers, const std::string& deviceId) {
    const std::optional<ShowcaseAssetCatalog> catalog = providers.read(showcaseLatestCatalogProvider);
    if (!catalog) return std::nullopt;
    const ShowcaseCatalogEntry* entry = (*catalog)[deviceId];
    if (!entry) return std::nullopt;
    return showcaseStarterTimeline(kShowcaseDefaultBackdrop, deviceId,
                                   showcaseRestPose(entry, showcaseFloorYOf(catalog->entries())),
                                   showcaseTemplateDeviceScale(catalog->entries(), deviceId));
}

Task<std::optional<QImage>> renderShowcaseStill(ProviderContainer& providers, ShowcaseTimeline timeline,
                                                std::string deviceId, int64_t tMs, QSize size) {
    static bool rendering = false;
    const std::chrono::milliseconds pause(20);
    while (rendering) co_await QCoro::sleepFor(pause);
    rendering = true;
    struct Done {
        ~Done() { rendering = false; }
    } done;

    const std::optional<ShowcaseAssetCatalog> catalog = providers.read(showcaseLatestCatalogProvider);
    const ShowcaseCatalogEntry* entry = catalog ? (*catalog)[deviceId] : nullptr;
    if (!entry) co_return std::nullopt;
    const ShowcaseStage stage = showcaseStageInCatalog(catalog->entries(), *entry, timeline.settings.iconPlacement);
    const ShowcaseShot shot = evaluateShowcase(timeline, tMs, stage);

    std::optional<ShowcaseSceneLease> lease;
    std::optional<QImage> image;
    try {
        Task<std::optional<ShowcaseSceneLease>> leasing = showcaseSceneLease(providers);
        lease = co_await leasing;
        if (lease && lease->driver) {
            Task<bool> applying = lease->driver->applyScene(shot, true);
            if (co_await applying) {
                RendererShowcaseFrameRenderer renderer(ShowcaseRenderer::instance());
                Task<QByteArray> capturing =
                    renderer.renderFrame(lease->driver->stateFor(shot), size, ShowcaseQuality::exportFast);
                const QByteArray pixels = co_await capturing;
                if (pixels.size() == static_cast<qsizetype>(size.width()) * size.height() * 4)
                    image = QImage(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(),
                                   QImage::Format_RGBA8888)
                                .convertToFormat(QImage::Format_RGB32);
            }
        }
    } catch (const std::exception& error) {
        logFailure("[showcase]", "still", error);
    }
    if (lease && lease->release) lease->release();
    co_return image;
}

}  // namespace vd
