// Which layers of an opened page make an entrance, with what motion and when: the bottom layer
// that fills the canvas enters first as the background, the others follow one after another,
// the last at most 880 ms after the first and consecutive ones at most 70 ms apart.
#pragma once

#include "layers/base/editor_layer.h"

#include <QEasingCurve>
#include <QRectF>
#include <QSizeF>

#include <glm/mat4x4.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace vd {

enum class LayerEntranceKind { background, image, shape, text, group, other };

struct LayerEntranceStyle {
    std::chrono::milliseconds duration{};
    QEasingCurve curve;
    double startScale = 1;
    double rise = 0;  // logical pixels
};

const LayerEntranceStyle& layerEntranceStyleOf(LayerEntranceKind kind);

struct LayerEntranceEntry {
    std::string layerId;
    LayerEntranceKind kind = LayerEntranceKind::other;
    std::chrono::microseconds delay{};

    const LayerEntranceStyle& style() const { return layerEntranceStyleOf(kind); }
    std::chrono::microseconds end() const { return delay + style().duration; }
    bool operator==(const LayerEntranceEntry&) const = default;
};

// The page's layers in painting order (bottom first) and its canvas size; empty when fewer than
// three layers take part.
std::vector<LayerEntranceEntry> buildLayerEntranceTimeline(const std::vector<LayerPtr>& layers, QSizeF canvasSize);

// The latest end among the entries, 0 for none.
std::chrono::microseconds layerEntranceTotal(const std::vector<LayerEntranceEntry>& entries);

// The axis-aligned rectangle around the local bounds' corners after the transform (with the
// perspective divide).
QRectF computeWorldAABB(const QRectF& bounds, const glm::dmat4& transform);

}  // namespace vd
