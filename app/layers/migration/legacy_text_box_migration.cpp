/*
 * Walks the layer tree and replaces text boxes that are too short for their text, leaving the
 * input untouched. Change is detected by pointer: a layer that needs nothing comes back as the
 * same shared pointer, and only the groups above a grown box are rebuilt. The caller can therefore
 * compare the returned list with its own to see whether anything happened.
 */
#include "layers/migration/legacy_text_box_migration.h"

#include <cmath>

namespace vd {
namespace {

// Groups nest as deep as the file made them; the reader has already bounded that depth.
LayerPtr grown(const LayerPtr& layer, const TextBoxMeasurer& measurer) {
    if (const auto* group = dynamic_cast<const LayerContainer*>(layer.get())) {
        std::vector<LayerPtr> children;
        children.reserve(group->children().size());
        bool changed = false;
        for (const LayerPtr& child : group->children()) {
            children.push_back(grown(child, measurer));
            // Compares pointers, not contents, so grown must return the very same pointer for an
            // unchanged layer.
            changed = changed || children.back() != child;
        }
        return changed ? group->withChildren(std::move(children)) : layer;
    }
    const auto* text = dynamic_cast<const LegacyTextBox*>(layer.get());
    // The cheap tests come before the measuring. A null layer also ends here, since both casts
    // give null.
    if (text == nullptr || !text->hasExplicitLineHeight() || text->isOnPath() || text->hasEmptyContent()) return layer;
    const QRectF box = layer->bounds();
    const double measured = measurer.measuredBounds(*layer).height();
    // With a box 20 high, a measured 20.5 leaves it alone and 24 grows it. The finite test keeps
    // an infinite height out of the box.
    if (!std::isfinite(measured) || !(measured > box.height() + 0.5)) return layer;
    // Only the bottom edge moves: top 10 and measured 24 put it at 34.
    const QRectF taller(QPointF(box.left(), box.top()), QPointF(box.right(), box.top() + measured));
    return layer->copyWithCommon(layer->common().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, taller));
}

}  // namespace

LayerList growLegacyTextBoxes(const LayerList& layers, const TextBoxMeasurer& measurer) {
    std::vector<LayerPtr> result;
    result.reserve(layers->size());
    bool changed = false;
    for (const LayerPtr& layer : *layers) {
        result.push_back(grown(layer, measurer));
        changed = changed || result.back() != layer;
    }
    return changed ? std::make_shared<const std::vector<LayerPtr>>(std::move(result)) : layers;
}

}  // namespace vd
