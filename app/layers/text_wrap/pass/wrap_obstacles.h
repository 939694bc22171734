// The shapes text flows around: every visible wrapping layer of a page gives its outline or its
// box in document space. The outlines of pictures come from a lookup that never waits.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/text/wrap_obstacle.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// A wrapping layer's obstacle, in document space.
struct PageWrapObstacle {
    std::string layerId;
    WrapObstacle obstacle;

    bool operator==(const PageWrapObstacle&) const = default;
};

// A picture layer's outline in its own space; none while it is being computed or when it failed.
using WrapPolygonsFor = std::function<std::optional<std::vector<QPolygonF>>(const EditorLayer& layer)>;

// Each contour, flattened, sampled evenly: clamp(ceil(length / 4), 8, 4000) points, the end
// point not repeated; contours of fewer than three points are dropped.
std::vector<QPolygonF> flattenPathToPolygons(const QPainterPath& path);

// The obstacles of a page, a group's own before its children's. The last lists asked for are
// remembered with their generation: the same layers under the same generation answer at once.
std::vector<PageWrapObstacle> resolveWrapObstacles(const std::vector<LayerPtr>& layers, uint64_t generation,
                                                   const WrapPolygonsFor& polygonsFor);

// The bounding rectangle of polygons.
QRectF polygonsBounds(const std::vector<QPolygonF>& polygons);

}  // namespace vd
