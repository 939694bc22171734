/*
 * Works out, for each plane that casts a shadow, which plane receives it and how far it is
 * shifted, blurred and faded. Distances are scaled by the shorter side of the scene rectangle, so
 * shadows keep their proportions in scenes of different sizes. The results describe shadows only;
 * nothing is drawn here.
 */
#include "engine/spatial/spatial_shadow_placement.h"

#include "layers/group/group_layer.h"
#include "layers/group/spatial_scene.h"
#include "engine/spatial/spatial_projection.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace vd {

std::size_t SpatialShadowPlacement::hash() const {
    std::size_t h = std::hash<std::string>{}(receiverLayerId);
    // Multiplying by 31 at each step makes the order count, so swapping receiver and caster
    // generally gives another hash.
    for (std::size_t part : {std::hash<std::string>{}(casterLayerId), std::hash<double>{}(offset.x()),
                             std::hash<double>{}(offset.y()), std::hash<double>{}(blurSigma), std::hash<double>{}(opacity)})
        h = h * 31 + part;
    return h;
}

namespace spatial_shadow {

const SpatialPlane* receiverFor(const SpatialPlane& caster, const std::vector<SpatialPlane>& planes) {
    const SpatialPlane* best = nullptr;
    for (const SpatialPlane& plane : planes) {
        // The negated comparison rejects planes at the caster's own depth as well as those whose
        // depth is NaN.
        if (plane.layerId == caster.layerId || !(plane.z < caster.z)) continue;
        if (!best || plane.z > best->z) best = &plane;
    }
    return best;
}

std::optional<SpatialShadowPlacement> placementFor(const SpatialPlane& caster, const std::vector<SpatialPlane>& planes,
                                                   const QRectF& sceneRect, const SpatialStudioSettings& studio) {
    if (!studio.shadowsEnabled || !caster.castsShadow) return std::nullopt;
    const SpatialPlane* receiver = receiverFor(caster, planes);
    if (!receiver) return std::nullopt;
    const double gap = std::clamp(std::abs(caster.z - receiver->z), 0.0, 2.0);
    const double side = std::min(sceneRect.width(), sceneRect.height());
    // The half turn points the shadow away from the light: a light at 0 degrees gives cos 180 =
    // -1, a shift towards negative x.
    const double angle = (studio.lightAngleDegrees + 180) * std::numbers::pi / 180;
    SpatialShadowPlacement placement;
    placement.receiverLayerId = receiver->layerId;
    placement.casterLayerId = caster.layerId;
    // In a 1000 by 800 scene a gap of 0.5 shifts the shadow by 0.06 * 0.5 * 800 = 24 units. At
    // softness 1 its blur is 0.03 * 800 * 0.5 = 12. The shift grows until the gap reaches 2, the
    // blur only until it reaches 1.
    placement.offset = QPointF(std::cos(angle), std::sin(angle)) * (0.06 * gap * side);
    placement.blurSigma = std::clamp(studio.shadowSoftness, 0.0, 1.0) * 0.03 * side * std::min(gap, 1.0);
    placement.opacity = std::clamp(studio.shadowStrength, 0.0, 1.0);
    return placement;
}

}  // namespace spatial_shadow

std::map<std::string, SpatialShadowPlacement> spatialShadowPlacements(const GroupLayer& group) {
    std::map<std::string, SpatialShadowPlacement> placements;
    const std::optional<SpatialSceneData>& scene = group.fields().spatialScene;
    if (!scene || !scene->studio() || !scene->studio()->shadowsEnabled) return placements;
    const QRectF sceneRect = spatialProjectionBounds(group);
    // When several planes share a layer id, emplace keeps the first placement found.
    for (const SpatialPlane& plane : scene->planes())
        if (auto placement = spatial_shadow::placementFor(plane, scene->planes(), sceneRect, *scene->studio()))
            placements.emplace(plane.layerId, std::move(*placement));
    return placements;
}

}  // namespace vd
