#include "services/showcase/scene/showcase_device_hull.h"

#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_scene_math.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vd {
namespace {

std::array<glm::dvec3, 8> cornersOf(const ShowcaseBounds& box) {
    std::array<glm::dvec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z};
    return corners;
}

void appendMoved(std::vector<glm::dvec3>& hull, const ShowcaseBounds& box, const glm::dmat4& matrix) {
    for (const glm::dvec3& corner : cornersOf(box)) hull.push_back(showcaseTransformPoint(matrix, corner));
}

// The least of dot(p − origin, n) over the points p of `box` with dot(p − origin, u) ≥ level: the
// box's corners on that side and where the plane at `level` cuts its edges. None when no point is.
std::optional<double> leastBeyond(const ShowcaseBounds& box, const glm::dvec3& origin, const glm::dvec3& u,
                                  const glm::dvec3& n, double level) {
    const std::array<glm::dvec3, 8> corners = cornersOf(box);
    std::optional<double> least;
    const auto take = [&](const glm::dvec3& p) {
        const double value = glm::dot(p - origin, n);
        least = least ? std::min(*least, value) : value;
    };
    for (int i = 0; i < 8; ++i) {
        const double ui = glm::dot(corners[i] - origin, u) - level;
        if (ui >= 0) take(corners[i]);
        for (const int bit : {1, 2, 4}) {
            if (i & bit) continue;
            const double uj = glm::dot(corners[i | bit] - origin, u) - level;
            if ((ui < 0) != (uj < 0)) take(corners[i] + (corners[i | bit] - corners[i]) * (ui / (ui - uj)));
        }
    }
    return least;
}

// The laptop: the base below the pivot, grown by the lid's thickness to hold the hinge; the lid a
// slab in the screen's plane from the pivot line to the top of the box, as thick as the box
// reaches behind the screen above its top edge, turned to the lid angle.
void appendLaptop(std::vector<glm::dvec3>& hull, const ShowcaseStage& stage, const ShowcaseLaptopLid& lid,
                  std::optional<double> foldDeg) {
    const ShowcaseBounds& box = stage.bounds;
    const glm::dvec3 up = glm::normalize(stage.screen.up);
    const glm::dvec3 normal = glm::normalize(stage.screen.normal);
    const glm::dvec3 pivot = lid.pivot;
    const double front = glm::dot(stage.screen.center - pivot, normal);
    const double screenTop = glm::dot(stage.screen.center - pivot, up) + stage.screen.height / 2;
    double top = screenTop;
    double back = front;
    for (const glm::dvec3& corner : cornersOf(box)) {
        top = std::max(top, glm::dot(corner - pivot, up));
        back = std::min(back, glm::dot(corner - pivot, normal));
    }
    back = leastBeyond(box, pivot, up, normal, screenTop).value_or(back);
    ShowcaseBounds base = box;
    base.max.y = std::min(box.max.y, pivot.y + (front - back));
    appendMoved(hull, base, glm::dmat4(1));
    const glm::dmat4 turn = lid.transform(foldDeg);
    for (const double x : {box.min.x, box.max.x})
        for (const double u : {0.0, top})
            for (const double n : {back, front}) {
                const glm::dvec3 p{x, pivot.y, pivot.z};
                hull.push_back(showcaseTransformPoint(turn, p + up * u + normal * n));
            }
}

}  // namespace

std::optional<ShowcaseFoldHalves> showcaseFoldHalves(const ShowcaseBounds& bounds, const ShowcaseHinge& hinge,
                                                      const glm::dvec3& coverCentre) {
    glm::dvec3 d = coverCentre - hinge.point;
    d -= hinge.axis * glm::dot(d, hinge.axis);
    if (glm::dot(d, d) < 1e-24) return std::nullopt;
    d = glm::normalize(d);
    if (std::abs(d.x) < 0.9) return std::nullopt;
    ShowcaseFoldHalves halves{bounds, bounds};
    if (d.x >= 0) {
        halves.moving.min.x = hinge.point.x;
        halves.fixed.max.x = hinge.point.x;
    } else {
        halves.moving.max.x = hinge.point.x;
        halves.fixed.min.x = hinge.point.x;
    }
    return halves;
}

std::vector<glm::dvec3> showcaseDeviceHull(const ShowcaseStage& stage, std::optional<double> foldDeg) {
    std::vector<glm::dvec3> hull;
    if (stage.isFoldable()) {
        const std::optional<ShowcaseFoldHalves> halves =
            showcaseFoldHalves(stage.bounds, *stage.hinge, stage.outerScreen->center);
        const double angle = foldDeg.value_or(180.0);
        const glm::dmat4 leaf = showcaseFoldLeafMatrix(*stage.hinge, angle);
        appendMoved(hull, halves ? halves->fixed : stage.bounds, glm::dmat4(1));
        appendMoved(hull, halves ? halves->moving : stage.bounds, leaf);
        const double spine = stage.hinge->spineRadius.value_or(0.0);
        if (spine > 0) {
            // The spine: the box's slice within its radius of the hinge, turned and squashed as
            // the spine is.
            ShowcaseBounds slice = stage.bounds;
            if (halves) {
                slice.min.x = std::max(slice.min.x, stage.hinge->point.x - spine);
                slice.max.x = std::min(slice.max.x, stage.hinge->point.x + spine);
            }
            appendMoved(hull, slice, showcaseFoldSpineMatrix(*stage.hinge, angle));
        }
    } else if (stage.lid) {
        appendLaptop(hull, stage, *stage.lid, foldDeg);
    } else {
        appendMoved(hull, stage.bounds, glm::dmat4(1));
    }
    return hull;
}

double showcaseFloorLift(const ShowcaseStage& stage, const ShowcasePoseKey& pose, std::optional<double> foldDeg) {
    if (!stage.floorY) return 0;
    const glm::dmat4 matrix = showcasePoseMatrix(pose);
    double lowest = std::numeric_limits<double>::infinity();
    for (const glm::dvec3& corner : showcaseDeviceHull(stage, foldDeg))
        lowest = std::min(lowest, showcaseTransformPoint(matrix, corner).y);
    return std::max(0.0, *stage.floorY - lowest);
}

}  // namespace vd
