// Contact shadows of a spatial scene: a plane that casts one shadows the nearest plane behind it,
// displaced away from the studio light and softened with the gap between them.
#pragma once

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class GroupLayer;
struct SpatialPlane;
struct SpatialStudioSettings;

struct SpatialShadowPlacement {
    std::string receiverLayerId;
    std::string casterLayerId;
    QPointF offset;  // in the group's coordinates
    double blurSigma = 0;
    double opacity = 0;  // 0..1

    bool operator==(const SpatialShadowPlacement&) const = default;
    std::size_t hash() const;
};

namespace spatial_shadow {

// The plane directly behind caster: the greatest depth below the caster's, the earlier plane on
// a tie; null when there is none.
const SpatialPlane* receiverFor(const SpatialPlane& caster, const std::vector<SpatialPlane>& planes);
// The caster's shadow, or none when shadows are off, the plane casts none or nothing lies behind.
std::optional<SpatialShadowPlacement> placementFor(const SpatialPlane& caster, const std::vector<SpatialPlane>& planes,
                                                   const QRectF& sceneRect, const SpatialStudioSettings& studio);

}  // namespace spatial_shadow

// The shadow of each casting plane of the group's scene, by the caster's layer id.
std::map<std::string, SpatialShadowPlacement> spatialShadowPlacements(const GroupLayer& group);

}  // namespace vd
