#include "vireldeck_app/app/document_caches.h"

#include "framework/providers/provider_container.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/environments/environment_providers.h"
#include "state/sessions/document_session_manager.h"

namespace vd {

void releaseReplacedProjectScene() {
    ShowcaseRenderer::releaseDocumentResources();
}

void clearAllDocumentCaches(ProviderContainer& container) {
    // The decoded environments belong to this container, so its own cache fills that place.
    const std::shared_ptr<EnvMapCache> environments = container.read(envMapCacheProvider);
    const Subscription envMaps = installDocumentCacheClear(DocumentCacheSeat::envMaps, [&environments] {
        if (environments) environments->clear();
    });
    clearAllDocumentCaches();
}

ProviderSubscription clearDocumentCachesWhenNoneIsOpen(ProviderContainer& container) {
    ProviderContainer* providers = &container;
    return container.listen(documentSessionManagerProvider,
                            [providers](const DocumentSessionList& previous, const DocumentSessionList& next) {
                                if (!previous.sessions.empty() && next.sessions.empty())
                                    clearAllDocumentCaches(*providers);
                            });
}

}  // namespace vd
