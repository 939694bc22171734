// The compositor's entry: an ordered list of sibling layers (bottom first) painted onto a canvas
// in document coordinates. Each layer joins what is painted already as a clip chain's base, as
// an adjustment, through the extended blend pixel loop (extended modes, blend-if, channel limits;
// a CPU pass over the layer's footprint), through the dissolve pixel loop, or plainly; knockout
// layers erase the list beneath them first.
#pragma once

#include "layers/base/editor_layer.h"

#include <QSizeF>

#include <optional>
#include <string>
#include <vector>

namespace vd {

class Canvas;
struct BackdropBase;
struct LayerRenderContext;

struct SiblingPaintOptions {
    // What lies beneath the first layer (the document background), for adjustments.
    const BackdropBase* base = nullptr;
    std::optional<std::string> editingLayerId{};
    // False: no extended blend, blend-if or channel path and no glass or magnifier backdrop.
    bool enableBackdrop = true;
};

void paintLayerSiblings(Canvas& canvas, const std::vector<LayerPtr>& layers, QSizeF size,
                        const LayerRenderContext& context, const SiblingPaintOptions& options = {});

}  // namespace vd
