// Releases what the process-wide caches hold for documents: a released session's layers one by
// one, and everything at once when no document is open any more. Each operation calls every cache
// concerned in one fixed order, so no cache is forgotten when a document goes away; a place whose
// cache this program does not have yet is passed over. UI thread only.
#pragma once

#include "framework/lifetime/subscription.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vd {

class EditorLayer;

// Empties every document cache. Work a cache started earlier may still land afterwards; each
// cache decides what happens to such a late result.
void clearAllDocumentCaches();

// Removes everything keyed by the layer's id, then what depends on its kind. A smart object's
// embedded layers, nested groups and smart objects included, are released with it, walked without
// recursion however deep they nest. A group's children are not: the caller's walk visits them.
void disposeLayerResources(const EditorLayer& layer);

// Disposes the resources of the layers and all they hold, now and again once the flattens running
// now have ended: one of a document closed meanwhile paints its layers and fills their caches anew.
void disposeClosedLayers(std::vector<std::shared_ptr<const EditorLayer>> layers);

// The layers in pre-order: each layer, and right after a group all that its children produce.
std::vector<const EditorLayer*> flattenGroups(const std::vector<std::shared_ptr<const EditorLayer>>& layers);

// Caches whose shared instance lives with an owner above this layer; the owner fills its place.
enum class DocumentCacheSeat { envMaps };
[[nodiscard]] Subscription installDocumentCacheClear(DocumentCacheSeat seat, std::function<void()> clear);

// Told of every place either operation passes, by the call made there, and whether it was passed
// over for want of a cache (for tests; empty stops it).
using DisposerTrace = std::function<void(std::string_view call, bool skipped)>;
void setDisposerTraceForTesting(DisposerTrace trace);

}  // namespace vd
