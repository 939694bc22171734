/*
 * Turns a group's scene planes into re-placed copies of its children. The scene rectangle is
 * settled first, because the vanishing point is a fraction of it; the planes are then sorted by
 * depth, and each one's depth becomes a scale about that point. The bounds are taken from the same
 * projected children, so they follow the same placement.
 */
#include "engine/spatial/spatial_projection.h"

#include "layers/group/group_layer.h"
#include "layers/group/spatial_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

bool hasArea(const QRectF& rect) {
    return rect.left() < rect.right() && rect.top() < rect.bottom();
}

// NaN is tested first because std::clamp would pass it through.
double clampedFraction(double value, double fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, 0.0, 1.0);
}

LayerPtr childWithId(const GroupLayer& group, const std::string& id) {
    for (const LayerPtr& child : group.children())
        if (child->id() == id) return child;
    return nullptr;
}

}  // namespace

QRectF spatialProjectionBounds(const GroupLayer& group) {
    const std::optional<SpatialSceneData>& scene = group.fields().spatialScene;
    if (!scene) return group.bounds();
    for (const SpatialPlane& plane : scene->planes()) {
        // A background plane whose child is missing or has no area is passed over, and the next
        // background plane gets its chance.
        if (plane.role != SpatialPlaneRole::background) continue;
        const LayerPtr child = childWithId(group, plane.layerId);
        if (child && hasArea(child->bounds())) return child->bounds();
    }
    if (scene->depthWidth() > 0 && scene->depthHeight() > 0)
        return QRectF(0, 0, double(scene->depthWidth()), double(scene->depthHeight()));
    return group.bounds();
}

namespace spatial_projection {

// Turning NaN into 0 also protects the sort in orderedPlanes: a NaN compares false with everything
// and would break the strict ordering std::stable_sort requires.
double clampedZ(double z) {
    return std::isnan(z) ? 0.0 : std::clamp(z, -1.0, 1.0);
}

// The pointers lead into the given list, which must outlive the result and stay unchanged.
std::vector<const SpatialPlane*> orderedPlanes(const std::vector<SpatialPlane>& planes) {
    std::vector<const SpatialPlane*> ordered;
    for (const SpatialPlane& plane : planes) ordered.push_back(&plane);
    std::stable_sort(ordered.begin(), ordered.end(), [](const SpatialPlane* a, const SpatialPlane* b) {
        const double za = clampedZ(a->z), zb = clampedZ(b->z);
        if (za != zb) return za < zb;
        return a->order < b->order;
    });
    return ordered;
}

QPointF vanishingPoint(const SpatialCamera& camera, const QRectF& sceneRect) {
    return {sceneRect.left() + sceneRect.width() * clampedFraction(camera.vanishingX, 0.5),
            sceneRect.top() + sceneRect.height() * clampedFraction(camera.vanishingY, 0.5)};
}

glm::dmat4 depthProjection(const SpatialCamera& camera, const QRectF& sceneRect, double z) {
    const double p = clampedFraction(camera.perspective, 0.0);
    if (p == 0) return glm::dmat4(1.0);
    // The clamps keep the divisor within 0.25 to 1.75, so it never reaches zero. At full
    // perspective a plane at z 1 is scaled by 1 / 0.25 = 4, one at z 0 by 1, and one at z -1 by 1
    // / 1.75, about 0.57.
    const double k = 1.0 / (1.0 - clampedZ(z) * p * 0.75);
    const QPointF v = vanishingPoint(camera, sceneRect);
    // glm multiplies each step on the right, so a point meets them in reverse: it is moved by -v,
    // scaled, then moved back. That is what leaves the vanishing point where it was.
    glm::dmat4 m = glm::translate(glm::dmat4(1.0), glm::dvec3(v.x(), v.y(), 0));
    m = glm::scale(m, glm::dvec3(k, k, 1));
    return glm::translate(m, glm::dvec3(-v.x(), -v.y(), 0));
}

}  // namespace spatial_projection

std::vector<LayerPtr> projectedSpatialChildren(const GroupLayer& group) {
    const std::optional<SpatialSceneData>& scene = group.fields().spatialScene;
    if (!scene) return group.children();
    const QRectF sceneRect = spatialProjectionBounds(group);
    std::vector<LayerPtr> projected;
    for (const SpatialPlane* plane : spatial_projection::orderedPlanes(scene->planes())) {
        const LayerPtr child = childWithId(group, plane->layerId);
        if (!child) continue;
        LayerCommon common = child->common();
        // The plane's base transform acts first, then the projection. The child's own transform is
        // replaced, not combined, while the other common fields are kept in the copy.
        common.transform = spatial_projection::depthProjection(scene->camera(), sceneRect, plane->z) * plane->baseTransform;
        projected.push_back(child->copyWithCommon(std::move(common)));
    }
    return projected;
}

QRectF projectedSpatialSceneBounds(const GroupLayer& group) {
    QRectF united;
    for (const LayerPtr& child : projectedSpatialChildren(group)) {
        if (!child->isVisible() || !hasArea(child->bounds())) continue;
        const QRectF box = GroupLayer::transformRect(child->common().transform, child->bounds());
        united = united.isNull() ? box : united.united(box);
    }
    return united;
}

}  // namespace vd
