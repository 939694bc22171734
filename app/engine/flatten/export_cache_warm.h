// Warming before a flatten, so that the painting finds every decoded picture, texture, pixel program and
// baked raster it needs and draws the document completely in one pass. The caches themselves
// belong to their subsystems, each of which installs its own warmers here.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"
#include "layers/base/editor_layer.h"
#include "layers/document/editor_document_state.h"

#include <functional>
#include <memory>
#include <vector>

namespace vd {

class GroupLayer;

// One layer of the tree with the groups above it, outermost first.
struct WarmRecord {
    std::vector<std::shared_ptr<const GroupLayer>> ancestors;
    LayerPtr layer;
    // Device pixels per document unit of the render warmed for.
    double rasterScale = 1;
};

// Every layer in paint order, each followed by what it holds: a group's children with the group
// added to the ancestors, a smart object's source content with the same ancestors. Throws
// std::invalid_argument for a tree nested deeper than kMaxWarmDepth.
inline constexpr int kMaxWarmDepth = 256;
std::vector<WarmRecord> walkForWarm(const std::vector<LayerPtr>& layers,
                                    const std::vector<std::shared_ptr<const GroupLayer>>& ancestors = {});

// One owner's part; members it leaves empty belong to other owners.
struct ExportCacheWarmers {
    // Warms what the whole document needs (its colour profile's proof tables, say) before any
    // layer is warmed; failures as for warmLayer.
    std::function<Task<void>(EditorDocumentState document)> warmDocument;
    // Warms what one layer needs; a failure that must fail the export is thrown, one that only
    // leaves a cache cold is swallowed by the warmer.
    std::function<Task<void>(WarmRecord record)> warmLayer;
    // Bakes the smart objects of the tree, given innermost first; a source shared by several
    // layers is baked once per call. One owner only: the smart object baker.
    std::function<Task<void>(std::vector<WarmRecord> smartObjects)> bakeSmartObjects;
};

// Adds an owner's warmers for the whole process (UI thread); the subscription removes exactly
// them. Throws std::logic_error when they bake smart objects and another owner already does.
[[nodiscard]] Subscription installExportCacheWarmers(ExportCacheWarmers warmers);

// Awaits each owner's document warmer; then for every layer of the tree, one after another so
// that later layers find what earlier ones warmed, each owner's layer warmer in the order they
// were installed; then the smart object bakes. rasterScale: that of the render warmed for.
Task<void> prewarmExportCaches(EditorDocumentState document, double rasterScale = 1);

}  // namespace vd
