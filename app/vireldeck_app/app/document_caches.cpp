#include "vireldeck_app/app/document_caches.h"

#include "framework/providers/provider_container.h"
#include "services/export/watermark/watermark_logo_cache.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/image/animated/animated_frame_cache.h"
#include "services/image/layer_cache/image_layer_cache.h"
#include "services/image/lut/tone_curve_lut_cache.h"
#include "services/image/textures/magnifier_lens_body_cache.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/studio_paint/appicon_backdrop_image_cache.h"
#include "services/text_combos/combo_preview_cache.h"
#include "state/environments/environment_providers.h"
#include "state/sessions/document_session_manager.h"

namespace vd {

void releaseReplacedProjectScene() {
    ShowcaseRenderer::releaseDocumentResources();
}

void clearAllDocumentCaches(ProviderContainer& container) {
    ShowcaseRenderer::releaseDocumentResources();
    WatermarkLogoCache::instance().clear();
    clearSkyAssetCache();
    if (const std::shared_ptr<EnvMapCache> environments = container.read(envMapCacheProvider)) environments->clear();
    AppIconBackdropImageCache::shared()->clear();
    ImageLayerCache::instance().clear();
    AnimatedFrameCache::instance().clear();
    ToneCurveLutCache::instance().clear();
    MagnifierLensBodyCache::instance().clear();
    ComboPreviewCache::instance().clear();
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
