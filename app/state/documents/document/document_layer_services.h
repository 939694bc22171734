// What the document holder asks of the caches that are built elsewhere: the layer effect cache
// and the text-wrap contour cache. Each owner installs its own part at start-up; until then the
// effect calls do nothing and text wrap leaves the layers as they are.
#pragma once

#include "framework/lifetime/subscription.h"
#include "framework/notify/listenable.h"
#include "layers/base/editor_layer.h"

#include <functional>
#include <optional>
#include <vector>

namespace vd {

// One owner's part; members it leaves empty belong to other owners.
struct DocumentLayerServices {
    // Drops the cached effect rendering of one layer (used for groups). Reaches every owner.
    std::function<void(const EditorLayer& layer)> invalidateLayerEffects;
    // Drops every cached effect rendering. Reaches every owner.
    std::function<void()> clearLayerEffects;
    // The layers with text wrap applied from the current contours; none when nothing changes.
    // One owner only: the text-wrap pass, which also gives the changes below.
    std::function<std::optional<std::vector<LayerPtr>>(const std::vector<LayerPtr>& layers)> applyTextWrap;
    // Announces that contours computed in the background have landed; may be null.
    Listenable* textWrapChanges = nullptr;

    // Every owner's part as one.
    static DocumentLayerServices current();
    // Adds an owner's part for the whole process (UI thread); the subscription removes exactly it.
    // Throws std::logic_error when it holds text wrap and another owner's part already does.
    [[nodiscard]] static Subscription install(DocumentLayerServices services);
};

}  // namespace vd
