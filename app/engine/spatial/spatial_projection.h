// How a spatial scene places its planes: each plane's child is re-transformed from its depth and
// base transform through a simple perspective camera, and the children are drawn back to front.
// The scene is placed at rest: no camera motion.
#pragma once

#include "layers/base/editor_layer.h"

#include <QPointF>
#include <QRectF>
#include <glm/mat4x4.hpp>

#include <vector>

namespace vd {

class GroupLayer;
class SpatialSceneData;
struct SpatialCamera;
struct SpatialPlane;

// The scene rectangle: the first background plane's child's bounds when they have area, else the
// depth map's rectangle when it has one, else the group's bounds.
QRectF spatialProjectionBounds(const GroupLayer& group);

namespace spatial_projection {

// Depth clamped to -1..1 (0 when not a number): larger is nearer.
double clampedZ(double z);
// By ascending depth, then ascending order, then position in the list.
std::vector<const SpatialPlane*> orderedPlanes(const std::vector<SpatialPlane>& planes);
// The vanishing point: the camera's fractions (clamped, 0.5 when not a number) of the rectangle.
QPointF vanishingPoint(const SpatialCamera& camera, const QRectF& sceneRect);
// A scale by 1 / (1 - z * perspective * 0.75) about the vanishing point; the identity at
// perspective 0.
glm::dmat4 depthProjection(const SpatialCamera& camera, const QRectF& sceneRect, double z);

}  // namespace spatial_projection

// The children re-transformed to their planes, back first; a child without a plane is left out.
// Without a scene, the group's own children.
std::vector<LayerPtr> projectedSpatialChildren(const GroupLayer& group);
// The union of the visible projected children's transformed bounds; the zero rectangle when none.
QRectF projectedSpatialSceneBounds(const GroupLayer& group);

}  // namespace vd
