#include "vireldeck_app/app/document_caches.h"

#include "core/platform/freed_memory.h"
#include "framework/async/worker_pool.h"
#include "framework/providers/provider_container.h"
#include "services/export/watermark/document_watermark_settings.h"
#include "services/export/watermark/watermark_logo_cache.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/environments/environment_providers.h"
#include "state/sessions/document_session_manager.h"

#include <set>
#include <string>

namespace vd {
namespace {

std::set<std::string> openWatermarkLogos(ProviderContainer& container) {
    std::set<std::string> logos;
    // The live document may be newer than its session's stored page.
    if (const std::optional<std::string> logo =
            watermarkSettingsOf(container.read(editorDocumentProvider).watermark).logoAssetId)
        logos.insert(*logo);
    for (const DocumentSession& session : container.read(documentSessionManagerProvider).sessions)
        for (const PageState& page : session.pages)
            if (const std::optional<std::string> logo = watermarkSettingsOf(page.document.watermark).logoAssetId)
                logos.insert(*logo);
    return logos;
}

// The allocator keeps the pages of what a closed project freed (its pictures and filtered rasters
// run to hundreds of megabytes) for later use, so the program would stay near its peak while it
// edits a small project; they go back to the system, on a worker, as trimming takes a while.
void giveFreedMemoryBack() {
    WorkerPool::shared().post([] { releaseFreedMemory(); });
}

}  // namespace

void releaseReplacedProject(ProviderContainer& container) {
    ShowcaseRenderer::releaseDocumentResources();
    if (const std::shared_ptr<EnvMapCache> environments = container.read(envMapCacheProvider)) environments->clear();
    clearSkyAssetCache();
    AppIconBackdropImageCache::shared()->clear();
    WatermarkLogoCache::instance().keepOnly(openWatermarkLogos(container));
    giveFreedMemoryBack();
}

void clearAllDocumentCaches(ProviderContainer& container) {
    // The decoded environments belong to this container, so its own cache fills that place.
    const std::shared_ptr<EnvMapCache> environments = container.read(envMapCacheProvider);
    const Subscription envMaps = installDocumentCacheClear(DocumentCacheSeat::envMaps, [&environments] {
        if (environments) environments->clear();
    });
    clearAllDocumentCaches();
    giveFreedMemoryBack();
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
