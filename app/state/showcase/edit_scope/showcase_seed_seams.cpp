#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include "engine/canvas/animation_clock.h"
#include "services/export/appicon/appicon_export_service.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/studio/appicon_studio_controller.h"

#include <optional>

namespace vd {
namespace {

// A free coroutine: what it needs lives in its frame, not in a lambda the caller may drop.
Task<QImage> renderOpenDesign(ProviderContainer* providers, int sizePx) {
    EditorDocumentState document = providers->read(editorDocumentProvider);
    const AppIconVariant variant = providers->read(appIconStudioProvider).activeVariant;
    const AppIconExportService service;
    // Playing pictures show the frame due now; the animation clock hears when the next one is.
    const AppIconMoment now{.playbackMs = static_cast<double>(AnimationClock::now())};
    Task<QImage> rendering = service.renderComposite(std::move(document), sizePx, variant, now);
    QImage icon = co_await std::move(rendering);
    co_return icon;
}

}  // namespace

const FutureProvider<ShowcaseAssetCatalog> showcaseReadyCatalogProvider([](Ref& ref) -> Task<ShowcaseAssetCatalog> {
    const std::optional<ShowcaseAssetCatalog> latest = ref.watch(showcaseLatestCatalogProvider);
    if (latest) co_return *latest;
    co_return ShowcaseAssetCatalog::bundled();
});

const Provider<ShowcaseIconRender> showcaseIconRenderProvider([](Ref& ref) {
    // The document and variant are read at each call, so the function stays valid across edits.
    ProviderContainer* providers = &ref.container();
    return ShowcaseIconRender([providers](int sizePx) { return renderOpenDesign(providers, sizePx); });
});

}  // namespace vd
