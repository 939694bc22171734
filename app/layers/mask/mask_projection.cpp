#include "layers/mask/mask_projection.h"

namespace vd {

std::optional<ActiveMask> activeMaskOf(const EditorLayer& layer) {
    const LayerMask* mask = layer.mask();
    if (mask == nullptr || !mask->isEnabled()) return std::nullopt;
    const QRectF anchor = layer.maskAnchor().value_or(mask->anchorRect());
    if (!(anchor.width() > 0) || !(anchor.height() > 0)) return std::nullopt;
    return ActiveMask{mask, anchor};
}

QRectF maskDestRectOf(const EditorLayer& layer, const LayerMask& mask, const QRectF& anchor) {
    if (!(anchor.width() > 0) || !(anchor.height() > 0)) return QRectF(0, 0, 0, 0);
    if (layer.maskInLocalSpace()) return mask.anchorRect();
    const QRectF box = layer.bounds();
    const double sx = box.width() / anchor.width();
    const double sy = box.height() / anchor.height();
    const QRectF& plane = mask.anchorRect();
    const double left = box.left() + (plane.left() - anchor.left()) * sx;
    const double top = box.top() + (plane.top() - anchor.top()) * sy;
    return QRectF(left, top, plane.width() * sx, plane.height() * sy);
}

}  // namespace vd
