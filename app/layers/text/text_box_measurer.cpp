/*
 * Gives a text layer its laid-out bounds, and any other layer its own size at the origin.
 */
#include "layers/text/text_box_measurer.h"

#include "layers/text/text_layer.h"

namespace vd {

QRectF TextLayerMeasurer::measuredBounds(const EditorLayer& textLayer) const {
    const auto* text = dynamic_cast<const TextLayer*>(&textLayer);
    return text != nullptr ? text->measuredBounds() : QRectF(QPointF(), textLayer.bounds().size());
}

}  // namespace vd
