#include "layers/text_wrap/pass/wrap_obstacles.h"

#include "layers/text_wrap/pass/remembered_layers.h"

#include "layers/group/frame_paint.h"
#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/path/path_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/text_wrap/kinds/layer_text_wrap_gate.h"

#include <glm/glm.hpp>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>

namespace vd {
namespace {

constexpr size_t kRememberedLists = 4;

QPointF mapped(const glm::dmat4& world, const QPointF& point) {
    const glm::dvec4 out = world * glm::dvec4(point.x(), point.y(), 0.0, 1.0);
    if (out.w == 0.0 || !std::isfinite(out.w)) return {out.x, out.y};
    return {out.x / out.w, out.y / out.w};
}

std::vector<QPolygonF> mappedPolygons(std::vector<QPolygonF> polygons, const glm::dmat4& world) {
    for (QPolygonF& polygon : polygons)
        for (QPointF& point : polygon) point = mapped(world, point);
    return polygons;
}

std::vector<QPolygonF> boxOf(const EditorLayer& layer, const glm::dmat4& world) {
    const QRectF box = layer.bounds();
    if (!(box.left() < box.right()) || !(box.top() < box.bottom())) return {};
    return {QPolygonF({mapped(world, box.topLeft()), mapped(world, box.topRight()), mapped(world, box.bottomRight()),
                       mapped(world, box.bottomLeft())})};
}

std::optional<QPainterPath> outlineOf(const EditorLayer& layer) {
    if (const auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) return shape->buildPath();
    if (const auto* path = dynamic_cast<const PathLayer*>(&layer); path != nullptr && path->isFillable())
        return path->buildPath();
    return std::nullopt;
}

std::vector<QPolygonF> contourOf(const EditorLayer& layer, const glm::dmat4& world, const WrapPolygonsFor& polygonsFor) {
    if (std::optional<QPainterPath> outline = outlineOf(layer))
        return mappedPolygons(flattenPathToPolygons(*outline), world);
    if (const auto* group = dynamic_cast<const GroupLayer*>(&layer)) {
        if (group->fields().isFrame && !group->children().empty()) {
            const EditorLayer& mask = *group->children().front();
            const glm::dmat4& m = mask.common().transform;
            const QTransform toFrame(m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]);
            if (std::optional<QPainterPath> frame = frameMaskOutline(mask, toFrame))
                return mappedPolygons(flattenPathToPolygons(*frame), world);
            return boxOf(layer, world);
        }
        std::vector<QPolygonF> all;
        for (const LayerPtr& child : group->children()) {
            if (!child->common().isVisible) continue;
            std::vector<QPolygonF> part = contourOf(*child, world * child->common().transform, polygonsFor);
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return all;
    }
    if (dynamic_cast<const ImageLayer*>(&layer) != nullptr || dynamic_cast<const SmartObjectLayer*>(&layer) != nullptr) {
        std::optional<std::vector<QPolygonF>> outline = polygonsFor ? polygonsFor(layer) : std::nullopt;
        if (outline && !outline->empty()) return mappedPolygons(std::move(*outline), world);
    }
    return boxOf(layer, world);
}

void collect(const std::vector<LayerPtr>& layers, const glm::dmat4& parent, const WrapPolygonsFor& polygonsFor,
             std::vector<PageWrapObstacle>& out) {
    for (const LayerPtr& layer : layers) {
        if (!layer->common().isVisible) continue;
        const glm::dmat4 world = parent * layer->common().transform;
        const TextWrap* wrap = layer->textWrap();
        if (wrap != nullptr && takesTextWrap(*layer)) {
            std::vector<QPolygonF> polygons = wrap->mode == TextWrapMode::contour ? contourOf(*layer, world, polygonsFor)
                                                                                  : boxOf(*layer, world);
            if (!polygons.empty()) {
                const QRectF bounds = polygonsBounds(polygons);
                out.push_back({layer->common().id, WrapObstacle{std::move(polygons), bounds, *wrap}});
            }
        }
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get()))
            collect(group->children(), world, polygonsFor, out);
    }
}

struct RememberedObstacles {
    RememberedLayers layers;
    uint64_t generation = 0;
    std::vector<PageWrapObstacle> obstacles;
};

std::deque<RememberedObstacles>& remembered() {
    static std::deque<RememberedObstacles> lists;
    return lists;
}

}  // namespace

std::vector<QPolygonF> flattenPathToPolygons(const QPainterPath& path) {
    std::vector<QPolygonF> polygons;
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
        std::vector<double> along{0.0};
        for (qsizetype i = 1; i < contour.size(); ++i) {
            const QPointF step = contour[i] - contour[i - 1];
            along.push_back(along.back() + std::hypot(step.x(), step.y()));
        }
        const double length = along.back();
        if (!(length > 0) || !std::isfinite(length)) continue;
        const int count = std::clamp(int(std::ceil(length / 4.0)), 8, 4000);
        QPolygonF polygon;
        polygon.reserve(count);
        size_t segment = 1;
        for (int i = 0; i < count; ++i) {
            const double distance = i * length / count;
            while (segment + 1 < along.size() && along[segment] < distance) ++segment;
            const double span = along[segment] - along[segment - 1];
            const double t = span > 0 ? (distance - along[segment - 1]) / span : 0.0;
            polygon << contour[qsizetype(segment) - 1] + (contour[qsizetype(segment)] - contour[qsizetype(segment) - 1]) * t;
        }
        if (polygon.size() >= 3) polygons.push_back(std::move(polygon));
    }
    return polygons;
}

std::vector<PageWrapObstacle> resolveWrapObstacles(const std::vector<LayerPtr>& layers, uint64_t generation,
                                                   const WrapPolygonsFor& polygonsFor) {
    std::deque<RememberedObstacles>& lists = remembered();
    const auto held = std::find_if(lists.begin(), lists.end(), [&](const RememberedObstacles& entry) {
        return entry.generation == generation && entry.layers.matches(layers);
    });
    if (held != lists.end()) return held->obstacles;
    std::vector<PageWrapObstacle> obstacles;
    collect(layers, glm::dmat4(1.0), polygonsFor, obstacles);
    lists.push_front({RememberedLayers(layers), generation, obstacles});
    if (lists.size() > kRememberedLists) lists.pop_back();
    return obstacles;
}

QRectF polygonsBounds(const std::vector<QPolygonF>& polygons) {
    QRectF bounds;
    for (const QPolygonF& polygon : polygons) bounds = bounds.isNull() ? polygon.boundingRect() : bounds.united(polygon.boundingRect());
    return bounds;
}

}  // namespace vd
