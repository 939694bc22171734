/*
 * Lists the layer tree as flat records and runs the installed owners' warmers over them, one await
 * at a time. Document warmers go first, then each record passes through every layer warmer, and
 * the smart objects met on the way are baked together at the end. An exception from a warmer ends
 * the whole warm, leaving the later steps undone.
 */
#include "engine/flatten/export_cache_warm.h"

#include "framework/async/work_cancel.h"
#include "framework/lifetime/registrations.h"
#include "layers/group/group_layer.h"
#include "layers/smart_object/smart_object_layer.h"

#include <stdexcept>

namespace vd {
namespace {

Registrations<ExportCacheWarmers>& installedWarmers() {
    static Registrations<ExportCacheWarmers> warmers;
    return warmers;
}

void walkInto(std::vector<WarmRecord>& out, const std::vector<LayerPtr>& layers,
              const std::vector<std::shared_ptr<const GroupLayer>>& ancestors, int depth) {
    // The top list has depth 0, and groups and smart objects each add one, so depth 256 is still
    // walked and 257 throws. This bounds the recursion.
    if (depth > kMaxWarmDepth) throw std::invalid_argument("Layer tree nested too deeply");
    for (const LayerPtr& layer : layers) {
        if (!layer) continue;
        out.push_back(WarmRecord{ancestors, layer});
        if (auto group = std::dynamic_pointer_cast<const GroupLayer>(layer)) {
            // A copy, so that the group does not leak to its later siblings: for G holding a,
            // followed by b, the records are G with no ancestors, a with G, and b with none.
            std::vector<std::shared_ptr<const GroupLayer>> inner = ancestors;
            inner.push_back(group);
            walkInto(out, group->children(), inner, depth + 1);
        } else if (auto smart = std::dynamic_pointer_cast<const SmartObjectLayer>(layer)) {
            walkInto(out, smart->fields().source.content, ancestors, depth + 1);
        }
    }
}

}  // namespace

std::vector<WarmRecord> walkForWarm(const std::vector<LayerPtr>& layers,
                                    const std::vector<std::shared_ptr<const GroupLayer>>& ancestors) {
    std::vector<WarmRecord> records;
    walkInto(records, layers, ancestors, 0);
    return records;
}

Subscription installExportCacheWarmers(ExportCacheWarmers warmers) {
    // prewarmExportCaches holds a single baker, so a second one would displace the first; the
    // other two kinds of warmer simply add up.
    if (warmers.bakeSmartObjects &&
        installedWarmers().any([](const ExportCacheWarmers& part) { return static_cast<bool>(part.bakeSmartObjects); }))
        throw std::logic_error("The smart object baker is already installed: remove it before installing another");
    return installedWarmers().add(std::move(warmers));
}

Task<void> prewarmExportCaches(EditorDocumentState document, double rasterScale) {
    // Copies: owners may come and go while this warm waits.
    std::vector<std::function<Task<void>(EditorDocumentState)>> documentWarmers;
    std::vector<std::function<Task<void>(WarmRecord)>> layerWarmers;
    std::function<Task<void>(std::vector<WarmRecord>)> bakeSmartObjects;
    for (const ExportCacheWarmers& part : installedWarmers().parts()) {
        if (part.warmDocument) documentWarmers.push_back(part.warmDocument);
        if (part.warmLayer) layerWarmers.push_back(part.warmLayer);
        if (part.bakeSmartObjects) bakeSmartObjects = part.bakeSmartObjects;
    }
    for (const auto& warmDocument : documentWarmers) {
        Task<void> warm = warmDocument(document);
        co_await warm;
    }
    // With nobody to use the records, the tree is not walked, and its depth is not checked here
    // either.
    if (layerWarmers.empty() && !bakeSmartObjects) co_return;
    std::vector<WarmRecord> records = walkForWarm(document.layers);
    // The walk knows nothing of the render, so its records carry the default scale of 1 until this
    // line.
    for (WarmRecord& record : records) record.rasterScale = rasterScale;
    std::vector<WarmRecord> smartObjects;
    for (const WarmRecord& record : records) {
        // A render given up on warms nothing more.
        throwIfWorkCancelled();
        for (const auto& warmLayer : layerWarmers) {
            Task<void> warm = warmLayer(record);
            co_await warm;
        }
        if (std::dynamic_pointer_cast<const SmartObjectLayer>(record.layer)) smartObjects.push_back(record);
    }
    // The walk lists a holder before its content, so reversing it is enough: outer S1 holding S2,
    // then S3, is collected as S1, S2, S3 and baked as S3, S2, S1.
    if (bakeSmartObjects && !smartObjects.empty()) {
        // Innermost first: an outer bake then draws inner smart objects from their fresh rasters.
        std::vector<WarmRecord> innermostFirst(smartObjects.rbegin(), smartObjects.rend());
        Task<void> bake = bakeSmartObjects(std::move(innermostFirst));
        co_await bake;
    }
}

}  // namespace vd
