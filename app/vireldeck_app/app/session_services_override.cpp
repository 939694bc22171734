#include "vireldeck_app/app/session_services_override.h"

#include "framework/providers/provider_container.h"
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
            return services;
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
