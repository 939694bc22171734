/*
 * Turns a page's layers into delayed entrances. The layers that take part are paired with their
 * bounding boxes on the canvas, the lowest of them is tested as a background, and the rest share
 * the time that remains in equal steps. The kind chosen for a layer selects its row in the style
 * table, and that row's duration added to the delay gives the entry's end.
 */
#include "engine/canvas/layer_entrance_timeline.h"

#include "layers/group/group_layer.h"
#include "layers/image/animated_image_layer.h"
#include "engine/canvas/timing_curves.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace vd {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kSpread = milliseconds(880);
constexpr microseconds kMaxStep = milliseconds(70);
constexpr microseconds kBackgroundLead = milliseconds(120);
constexpr double kBackgroundCover = 0.9;

LayerEntranceKind kindOf(const EditorLayer& layer) {
    const std::string_view kind = layer.kindName();
    if (kind == "vector_icon" || kind == "shape" || kind == "path" || kind == "line") return LayerEntranceKind::shape;
    if (kind == "text") return LayerEntranceKind::text;
    // A frame is a group that enters like an image.
    if (const auto* group = dynamic_cast<const GroupLayer*>(&layer))
        return group->fields().isFrame ? LayerEntranceKind::image : LayerEntranceKind::group;
    // Tested before the kind names below, so an animated image gets the plain motion even if its
    // kind name is "image".
    if (dynamic_cast<const AnimatedImageLayer*>(&layer)) return LayerEntranceKind::other;
    if (kind == "image" || kind == "smartObject") return LayerEntranceKind::image;
    return LayerEntranceKind::other;
}

bool takesPart(const EditorLayer& layer, bool first) {
    const bool paintsOwnPixels = layer.kindName() != "adjustment";
    // A clipped layer makes no entrance of its own, except at index 0, where there is no layer
    // below to clip to.
    return layer.common().isVisible && paintsOwnPixels && (first || !layer.common().clipToBelow);
}

}  // namespace

const LayerEntranceStyle& layerEntranceStyleOf(LayerEntranceKind kind) {
    const QEasingCurve& easeOut = easeOutCurve();
    const QEasingCurve& easeOutCubic = easeOutCubicCurve();
    const QEasingCurve& easeOutBack = easeOutBackCurve();
    // Indexed by the enum's value, so the rows must keep the order of LayerEntranceKind:
    // background, image, shape, text, group, other.
    static const std::array<LayerEntranceStyle, 6> styles{{
        {milliseconds(360), easeOut, 1.0, 0},
        {milliseconds(480), easeOutCubic, 0.94, 0},
        {milliseconds(420), easeOutBack, 0.6, 0},
        {milliseconds(520), easeOutCubic, 1.0, 24},
        {milliseconds(480), easeOutCubic, 1.0, 12},
        {milliseconds(440), easeOutCubic, 0.96, 0},
    }};
    return styles[std::size_t(kind)];
}

QRectF computeWorldAABB(const QRectF& bounds, const glm::dmat4& transform) {
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    // All four corners are needed, since a rotation can make any of them the extreme one: a 100 ×
    // 50 box turned by 90° becomes 50 wide and 100 high.
    for (const QPointF corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
        const glm::dvec4 p = transform * glm::dvec4(corner.x(), corner.y(), 0, 1);
        const double x = p.x / p.w, y = p.y / p.w;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

std::vector<LayerEntranceEntry> buildLayerEntranceTimeline(const std::vector<LayerPtr>& layers, QSizeF canvasSize) {
    std::vector<std::pair<const EditorLayer*, QRectF>> pairs;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] && takesPart(*layers[i], i == 0))
            pairs.emplace_back(layers[i].get(), computeWorldAABB(layers[i]->bounds(), layers[i]->common().transform));
    if (pairs.size() < 3) return {};
    const double canvasArea = canvasSize.width() * canvasSize.height();
    const QRectF inside = pairs.front().second.intersected(QRectF(QPointF(0, 0), canvasSize));
    // Only the part of the box inside the canvas counts: on a 1000 × 1000 canvas, a visible 1000 ×
    // 950 covers 0.95 and passes.
    const bool background = canvasArea > 0 && inside.width() * inside.height() >= kBackgroundCover * canvasArea;
    const std::int64_t n = std::int64_t(pairs.size()) - (background ? 1 : 0);
    const microseconds base = background ? kBackgroundLead : microseconds(0);
    // With a background and 20 other layers the step is (880 - 120) / 19 = 40 ms, and the last one
    // starts at 120 + 19 × 40 = 880 ms. With 3 others it would be 380 ms, so the 70 ms cap
    // applies.
    const microseconds step = n > 1 ? std::min(microseconds((kSpread - base).count() / (n - 1)), kMaxStep) : microseconds(0);
    std::vector<LayerEntranceEntry> entries;
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const EditorLayer& layer = *pairs[i].first;
        if (background && i == 0)
            entries.push_back({layer.id(), LayerEntranceKind::background, microseconds(0)});
        else
            entries.push_back({layer.id(), kindOf(layer), base + step * counted++});
    }
    return entries;
}

microseconds layerEntranceTotal(const std::vector<LayerEntranceEntry>& entries) {
    microseconds total(0);
    // The last entry to start need not end last: a text at 0 ends at 520 ms, a shape at 70 ms
    // already at 490 ms.
    for (const LayerEntranceEntry& entry : entries) total = std::max(total, entry.end());
    return total;
}

}  // namespace vd
