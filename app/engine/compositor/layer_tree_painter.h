// One layer of a design painted onto a canvas in document coordinates; for a group, the whole
// subtree below it. The painter keeps no state and leaves the canvas's save count as it found it.
#pragma once

#include "layers/base/editor_layer.h"

#include <QSizeF>

#include <optional>
#include <string>

namespace vd {

class Canvas;
class GroupLayer;
struct BackdropPack;
struct LayerRenderContext;

struct LayerTreePaintOptions {
    // The layer being edited in place: it paints nothing (text on a path excepted).
    std::optional<std::string> editingLayerId{};
    // What lies below a glass-material or magnifier layer.
    const BackdropPack* backdrop = nullptr;
};

void paintLayerTree(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context,
                    const LayerTreePaintOptions& options = {});

// A direct child is a visible, unclipped adjustment layer that changes something at an opacity
// above 0.
bool groupNeedsAdjustmentIsolation(const GroupLayer& group);

// An enabled effect or a material.
bool hasEffectsOrMaterial(const EditorLayer& layer);
// The opacity the layer is composited with (the effect renderer's answer once installed).
double compositeAlphaOf(const EditorLayer& layer);

}  // namespace vd
