#include "vireldeck_app/app/document_caches.h"

#include "commands/history/history_state.h"
#include "core/platform/freed_memory.h"
#include "engine/filters/maps/filter_map_store.h"
#include "engine/image/textures/material_texture_cache.h"
#include "engine/image/textures/seamless_pattern_cache.h"
#include "engine/patterns/named_user_patterns.h"
#include "engine/patterns/user_pattern_store.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "framework/async/worker_pool.h"
#include "framework/providers/provider_container.h"
#include "layers/document/layer_tree.h"
#include "layers/smart_object/smart_object_layer.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"
#include "services/project/smart_filter_maps.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/environments/environment_providers.h"
#include "state/sessions/document_session_manager.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace vd {
namespace {

// Each open document: the live one, which may be newer than its session's stored page, then every
// page of every session.
void forEachOpenDocument(ProviderContainer& container, const std::function<void(const EditorDocumentState&)>& visit) {
    visit(container.read(editorDocumentProvider));
    for (const DocumentSession& session : container.read(documentSessionManagerProvider).sessions)
        for (const PageState& page : session.pages) visit(page.document);
}

std::set<std::string> openWatermarkLogos(ProviderContainer& container) {
    std::set<std::string> logos;
    forEachOpenDocument(container, [&logos](const EditorDocumentState& document) {
        if (const std::optional<std::string> logo = watermarkSettingsOf(document.watermark).logoAssetId)
            logos.insert(*logo);
    });
    return logos;
}

bool anyHistoryHoldsSteps(ProviderContainer& container) {
    const HistoryState& live = container.read(historyStateProvider);
    if (live.undoCount > 0 || live.redoCount > 0) return true;
    for (const DocumentSession& session : container.read(documentSessionManagerProvider).sessions)
        if (!session.history.undo.empty() || !session.history.redo.empty()) return true;
    return false;
}

using NamedFilterMaps = std::map<std::string, std::shared_ptr<const QByteArray>>;

// Every map the layers' smart filters name, with the bytes an entry carries where one does.
void addFilterMapsNamedBy(const std::vector<LayerPtr>& layers, NamedFilterMaps& named) {
    for (const LayerWalkRecord& record : walkLayersDeep(layers)) {
        const auto* smart = dynamic_cast<const SmartObjectLayer*>(record.layer.get());
        if (smart == nullptr) continue;
        for (const SmartFilterEntry& entry : smart->fields().smartFilters)
            for (const std::string& digest : filterMapDigestsOf(entry)) {
                std::shared_ptr<const QByteArray>& bytes = named[digest];
                if (const auto carried = entry.maps.find(digest); !bytes && carried != entry.maps.end())
                    bytes = carried->second;
            }
    }
}

// The filter map store keeps only the maps the open documents name. An undo or redo step can
// bring back a layer naming a map no document names now, and what a step holds cannot be asked:
// while any history holds steps, every map stays. A project read while another was let go may
// have put its maps in before they were dropped: the ones its entries carry go back in.
void keepOnlyNamedFilterMaps(ProviderContainer& container) {
    if (anyHistoryHoldsSteps(container)) return;
    NamedFilterMaps named;
    forEachOpenDocument(
        container, [&named](const EditorDocumentState& document) { addFilterMapsNamedBy(document.layers, named); });
    FilterMapStore& store = FilterMapStore::instance();
    std::set<std::string> digests;
    for (const auto& [digest, bytes] : named) digests.insert(digest);
    store.keepOnly(digests);
    for (const auto& [digest, bytes] : named)
        if (bytes && !store.holds(digest)) store.put(*bytes);
}

// The user pattern store keeps only the patterns the open documents name, by the same rule as the
// filter maps: while any history holds steps, every pattern stays. The decoded textures and tiles
// of the ones dropped go with them.
void keepOnlyNamedUserPatterns(ProviderContainer& container) {
    if (anyHistoryHoldsSteps(container)) return;
    std::set<std::string> named;
    forEachOpenDocument(
        container, [&named](const EditorDocumentState& document) { addUserPatternsNamedBy(document.layers, named); });
    const std::vector<std::string> dropped = SharedUserPatternStore::instance()->keepOnly(named);
    if (dropped.empty()) return;
    MaterialTextureCache::instance().forget(dropped);
    SeamlessPatternCache::instance().forget(dropped);
}

// What a project read leaves in the process's stores that no open document names goes.
void keepOnlyNamedProjectBytes(ProviderContainer& container) {
    keepOnlyNamedFilterMaps(container);
    keepOnlyNamedUserPatterns(container);
}

// The allocator keeps the pages of what a closed project freed (its pictures and filtered rasters
// run to hundreds of megabytes) for later use, so the program would stay near its peak while it
// edits a small project; they go back to the system, on a worker, as trimming takes a while.
void giveFreedMemoryBack() {
    WorkerPool::shared().post([] { releaseFreedMemory(); });
}

}  // namespace

void releaseReplacedProject(ProviderContainer& container) {
    // The next project shows the scene's device again: only what this one brought goes.
    ShowcaseRenderer::releaseProjectResources();
    if (const std::shared_ptr<EnvMapCache> environments = container.read(envMapCacheProvider)) environments->clear();
    clearSkyAssetCache();
    AppIconBackdropImageCache::shared()->clear();
    WatermarkLogoCache::instance().keepOnly(openWatermarkLogos(container));
    keepOnlyNamedProjectBytes(container);
    giveFreedMemoryBack();
}

void clearAllDocumentCaches(ProviderContainer& container) {
    // The decoded environments belong to this container, so its own cache fills that place.
    const std::shared_ptr<EnvMapCache> environments = container.read(envMapCacheProvider);
    const Subscription envMaps = installDocumentCacheClear(DocumentCacheSeat::envMaps, [&environments] {
        if (environments) environments->clear();
    });
    clearAllDocumentCaches();
    keepOnlyNamedProjectBytes(container);
    giveFreedMemoryBack();
}

ProviderSubscription clearDocumentCachesWhenNoneIsOpen(ProviderContainer& container) {
    ProviderContainer* providers = &container;
    return container.listen(documentSessionManagerProvider,
                            [providers](const DocumentSessionList& previous, const DocumentSessionList& next) {
                                if (!previous.sessions.empty() && next.sessions.empty()) {
                                    clearAllDocumentCaches(*providers);
                                } else if (next.sessions.size() > previous.sessions.size()) {
                                    // What a project read put before its document opened is named now.
                                    SharedUserPatternStore::instance()->documentOpened();
                                    // A project read while the last one closed lost its maps with the rest.
                                    if (previous.sessions.empty()) keepOnlyNamedProjectBytes(*providers);
                                } else if (next.sessions.size() < previous.sessions.size()) {
                                    // A closed document's patterns go, unless it was the live one:
                                    // the live document becomes the next one's right after this.
                                    keepOnlyNamedUserPatterns(*providers);
                                }
                            });
}

}  // namespace vd
