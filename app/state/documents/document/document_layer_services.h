// What the document holder asks of the caches that are built elsewhere: the layer effect cache
// and the text-wrap contour cache. Each is installed by its owner at start-up; until then the
// effect calls do nothing and text wrap leaves the layers as they are.
#pragma once

#include "framework/notify/listenable.h"
#include "layers/base/editor_layer.h"

#include <functional>
#include <optional>
#include <vector>

namespace vd {

struct DocumentLayerServices {
    // Drops the cached effect rendering of one layer (used for groups).
    std::function<void(const EditorLayer& layer)> invalidateLayerEffects;
    // Drops every cached effect rendering.
    std::function<void()> clearLayerEffects;
    // The layers with text wrap applied from the current contours; none when nothing changes.
    std::function<std::optional<std::vector<LayerPtr>>(const std::vector<LayerPtr>& layers)> applyTextWrap;
    // Announces that contours computed in the background have landed; may be null.
    Listenable* textWrapChanges = nullptr;

    static const DocumentLayerServices& current();
    static void install(DocumentLayerServices services);
};

}  // namespace vd
