#include "vireldeck_app/app/engine_installs.h"

#include "framework/lifetime/subscription.h"
#include "framework/providers/provider_container.h"
#include "services/color/cmyk/cmyk_proof_cache.h"
#include "services/color/cmyk/cmyk_proof_warmer.h"
#include "services/color/cmyk/shared_cmyk_profile_store.h"
#include "services/export/flatten/export_cache_warm.h"
#include "services/project/service/project_stores_provider.h"

namespace vd {
namespace {

// What a project archive carries beside its layers, member by member as the subsystems that own
// each store arrive; the others stay the empty stores, which hold and accept nothing.
ProjectStores projectStores() {
    ProjectStores stores = ProjectStores::empty();
    stores.profiles = SharedCmykProfileStore::instance();
    return stores;
}

void installExportWarmers() {
    // Once per process: the caches they warm are the process's.
    static const Subscription cmykProofs = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = [](EditorDocumentState document) { return warmCmykProof(CmykProofCache::instance(), document); },
        .warmLayer = {},
        .bakeSmartObjects = {},
    });
}

}  // namespace

void installEngine(ProviderContainer& container) {
    container.notifier(projectStoresProvider).replace(projectStores());
    installExportWarmers();
}

}  // namespace vd
