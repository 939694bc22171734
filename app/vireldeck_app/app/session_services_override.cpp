#include "vireldeck_app/app/session_services_override.h"

#include "framework/providers/provider_container.h"
#include "engine/canvas/layer_entrance_controller.h"
#include "engine/liquify/liquify_image_cache.h"
#include "engine/mask/layer_mask_cache.h"
#include "state/library/composite_color_sampler.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "engine/selection/quick_selection_classic_cache.h"
#include "engine/selection/selection_gate_cache.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/sessions/session_services.h"
#include "state/studio/appicon_ai_panel.h"
#include "state/studio/appicon_reimagine_session.h"
#include "ui/widgets/tessaryn_floating_panel.h"
#include "vireldeck_app/app/autosave_writer.h"
#include "vireldeck_app/app/watermark_preset_seed.h"

namespace vd {

std::vector<Override> sessionServicesOverrides() {
    return {
        sessionServicesProvider.overrideWith([](Ref& ref) {
            ProviderContainer* container = &ref.container();
            SessionServices services = defaultSessionServices();
            services.writeAutosave = [container](AutosavePayload payload) {
                return writeAutosave(*container, std::move(payload));
            };
            services.seedWatermarkPreset = [container](EditorDocumentState document) {
                return seedWatermarkPreset(*container, std::move(document));
            };
            services.reimagineSessionOpen = [container] {
                return container->read(appIconReimagineProvider).has_value();
            };
            services.cancelReimagineSession = [container] {
                cancelAppIconReimagineSession(*container);
                AppIconAiPanel::close(*container);
            };
            services.armLayerEntrance = [](const std::vector<std::vector<LayerPtr>>& pages, QSizeF canvasSize) {
                LayerEntranceController::instance().arm(pages, canvasSize);
            };
            services.pageLoaded = [] {
                LayerMaskCache::instance().clear();
                LiquifyImageCache::instance().clear();
                LiveMaskStrokeCache::instance().clear();
                SelectionGateCache::instance().clear();
                QuickSelectionClassicCache::instance().clear();
            };
            return services;
        }),
        canvasColorSamplerProvider.overrideWith([](Ref& ref) -> std::shared_ptr<CanvasColorSampler> {
            ProviderContainer* container = &ref.container();
            return std::make_shared<CompositeColorSampler>(
                [container] { return container->read(editorDocumentProvider); });
        }),
        activeDocumentLayersProvider.overrideWith([](Ref& ref) {
            ProviderContainer* container = &ref.container();
            return ActiveDocumentLayers{
                [container] { return std::optional(container->read(editorDocumentProvider).layers); },
                [container](std::vector<LayerPtr> layers) {
                    EditorDocumentNotifier& document = container->notifier(editorDocumentProvider);
                    document.replaceState(document.state().copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                                    std::move(layers)));
                }};
        }),
        floatingPanelCloserProvider.overrideWithValue(
            FloatingPanelCloser([](const std::string& id) { TessarynFloatingPanel::close(QString::fromStdString(id)); })),
    };
}

}  // namespace vd
