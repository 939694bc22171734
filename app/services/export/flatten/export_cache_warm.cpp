#include "services/export/flatten/export_cache_warm.h"

#include "layers/group/group_layer.h"
#include "layers/smart_object/smart_object_layer.h"

#include <stdexcept>

namespace vd {
namespace {

ExportCacheWarmers& installed() {
    static ExportCacheWarmers warmers;
    return warmers;
}

void walkInto(std::vector<WarmRecord>& out, const std::vector<LayerPtr>& layers,
              const std::vector<std::shared_ptr<const GroupLayer>>& ancestors, int depth) {
    if (depth > kMaxWarmDepth) throw std::invalid_argument("Layer tree nested too deeply");
    for (const LayerPtr& layer : layers) {
        if (!layer) continue;
        out.push_back(WarmRecord{ancestors, layer});
        if (auto group = std::dynamic_pointer_cast<const GroupLayer>(layer)) {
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

void installExportCacheWarmers(ExportCacheWarmers warmers) {
    installed() = std::move(warmers);
}

Task<void> prewarmExportCaches(EditorDocumentState document) {
    // A copy: the warmers may be replaced while this warm waits.
    const ExportCacheWarmers warmers = installed();
    if (!warmers.warmLayer && !warmers.bakeSmartObjects) co_return;
    const std::vector<WarmRecord> records = walkForWarm(document.layers);
    std::vector<WarmRecord> smartObjects;
    for (const WarmRecord& record : records) {
        if (warmers.warmLayer) {
            Task<void> warm = warmers.warmLayer(record);
            co_await warm;
        }
        if (std::dynamic_pointer_cast<const SmartObjectLayer>(record.layer)) smartObjects.push_back(record);
    }
    if (warmers.bakeSmartObjects && !smartObjects.empty()) {
        // Innermost first: an outer bake then draws inner smart objects from their fresh rasters.
        std::vector<WarmRecord> innermostFirst(smartObjects.rbegin(), smartObjects.rend());
        Task<void> bake = warmers.bakeSmartObjects(std::move(innermostFirst));
        co_await bake;
    }
}

}  // namespace vd
