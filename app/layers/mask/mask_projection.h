// Where a layer's mask plane lies over its body.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/mask/layer_mask.h"

#include <QRectF>

#include <optional>

namespace vd {

struct ActiveMask {
    const LayerMask* mask = nullptr;
    QRectF anchor;  // the rectangle the plane is projected from
};

// The layer's enabled mask with its anchor: the kind's own anchor (an image's crop or source
// rectangle, a group's bounds) or else the mask's own rectangle; none for a kind without
// masks, an absent or disabled mask, or an anchor without area.
std::optional<ActiveMask> activeMaskOf(const EditorLayer& layer);

// The local rectangle the whole plane is stretched over: the anchor's part of the layer's
// bounds, or the mask's own rectangle for kinds whose masks live in local coordinates; the
// empty rectangle at the origin for an anchor without area.
QRectF maskDestRectOf(const EditorLayer& layer, const LayerMask& mask, const QRectF& anchor);

}  // namespace vd
