/*
 * Computes how a foldable's leaf, spine and screen planes move and fade with the fold angle, where
 * 0 degrees is closed and 180 is open flat. The leaf matrix is the base: the spine takes it at
 * half the turn, and the cover's plane takes it fully closed. One lift curve drives both the
 * screens' blur and how far their planes sink, so the two change together.
 */
#include "services/showcase/scene/showcase_fold_geometry.h"

#include "services/showcase/scene/showcase_laptop_lid.h"
#include "services/showcase/scene/showcase_scene_math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// With u to the right and v down, their cross product points behind the screen, hence the minus
// sign. The result lies 0.32 in front of the centre.
glm::dvec3 viewerOf(const ShowcaseUiPlane& plane) {
    const glm::dvec3 centre = plane.origin + plane.u * 0.5 + plane.v * 0.5;
    return centre + glm::normalize(-glm::cross(plane.u, plane.v)) * 0.32;
}

}  // namespace

// The edges are differences of moved points, so the matrix's translation cancels out of u and v.
ShowcaseUiPlane ShowcaseUiPlane::transformed(const glm::dmat4& matrix) const {
    const glm::dvec3 o = showcaseTransformPoint(matrix, origin);
    return {o, showcaseTransformPoint(matrix, origin + u) - o, showcaseTransformPoint(matrix, origin + v) - o};
}

double showcaseFoldAnchorMix(double angleDeg) {
    return showcaseSmoothstep((angleDeg - 60) / 60);
}

// The model is built open: 180 gives the identity, 90 a quarter turn and 0 a half turn about the
// hinge line.
glm::dmat4 showcaseFoldLeafMatrix(const ShowcaseHinge& hinge, double angleDeg) {
    const double angle = std::clamp(angleDeg, 0.0, 180.0);
    const double turn = (180 - angle) * std::numbers::pi / 180.0;
    return glm::translate(glm::rotate(glm::translate(glm::dmat4(1), hinge.point), turn, hinge.axis), -hinge.point);
}

glm::dmat4 showcaseFoldSpineMatrix(const ShowcaseHinge& hinge, double angleDeg) {
    const double a = std::clamp(angleDeg, 0.0, 180.0);
    // Passing a / 2 + 90 gives half the leaf's turn, so the spine faces midway between the leaves:
    // at a = 0 it turns 90 degrees while the leaf turns 180.
    const glm::dmat4 s0 = showcaseFoldLeafMatrix(hinge, a / 2 + 90);
    if (!hinge.back || !hinge.spineRadius || *hinge.spineRadius <= 0 || glm::dot(*hinge.back, *hinge.back) < 1e-24)
        return s0;
    const glm::dvec3 b = glm::normalize(*hinge.back);
    const double k = std::clamp(hinge.spineClosedBulge.value_or(*hinge.spineRadius) / *hinge.spineRadius, 0.0, 1.0);
    const double f = k + (1 - k) * showcaseSmoothstep(a / 60);
    const double inset = hinge.spineInset.value_or(0.0);
    // Identity plus (f - 1) times b's outer product scales by f along b only. A radius of 5 mm
    // with a closed bulge of 2 mm gives f = 0.4 when closed, growing to 1 at 60 degrees.
    glm::dmat4 squash(1.0);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) squash[c][r] += (f - 1) * b[r] * b[c];
    }
    return s0 * glm::translate(glm::dmat4(1), hinge.point + b * inset * showcaseSmoothstep(a / 180)) * squash *
           glm::translate(glm::dmat4(1), -hinge.point);
}

// Rises steeply at first: 30 degrees already gives 0.5 to the power 0.6, about 0.66. From 90
// degrees on it stays at 1.
double showcaseFoldLift(double angleDeg) {
    const double s = std::sin(std::clamp(angleDeg, 0.0, 90.0) * std::numbers::pi / 180.0);
    if (s <= 0) return 0;
    if (s >= 1) return 1;
    return std::pow(s, 0.6);
}

ShowcaseFoldScreens showcaseFoldScreens(double angleDeg) {
    const double a = std::clamp(angleDeg, 0.0, 180.0);
    // The cover switches off at 90 degrees, just where its blur has reached 1, while the inner
    // screen arrives there at full brightness from below.
    if (a >= 90) return {0, 0, 1, showcaseFoldLift(180 - a)};
    return {1, showcaseFoldLift(a), std::pow(a / 90, 1.3), 1};
}

// The origin is the top left corner as the viewer sees it. The normal and up need not be unit
// vectors but must not be parallel.
ShowcaseUiPlane showcaseUiPlaneOf(const glm::dvec3& center, const glm::dvec3& normal, const glm::dvec3& up,
                                  double height, double width) {
    const glm::dvec3 upUnit = glm::normalize(up);
    const glm::dvec3 right = glm::normalize(glm::cross(upUnit, glm::normalize(normal)));
    return {center - right * (width / 2) + upUnit * (height / 2), right * width, -upUnit * height};
}

// At full lift a plane 70 mm wide moves 2.1 mm behind the screen and grows by 6 percent about its
// centre, to 74.2 mm.
ShowcaseUiPlane showcaseSunkPlane(const ShowcaseUiPlane& plane, double lift) {
    if (lift <= 0) return plane;
    const double w = glm::length(plane.u);
    const glm::dvec3 n = glm::normalize(glm::cross(plane.u, plane.v));
    const glm::dvec3 centre = plane.origin + plane.u * 0.5 + plane.v * 0.5 + n * (0.03 * w * lift);
    const double grow = 1 + 2 * 0.03 * lift;
    const glm::dvec3 u = plane.u * grow;
    const glm::dvec3 v = plane.v * grow;
    return {centre - u * 0.5 - v * 0.5, u, v};
}

ShowcaseFoldUiPlanes showcaseFoldUiPlanes(const glm::dmat4& pose, const ShowcaseHinge& hinge,
                                          const ShowcaseUiPlane& inner, const ShowcaseUiPlane& cover, double angleDeg) {
    const double a = std::clamp(angleDeg, 0.0, 180.0);
    const double innerLift = a >= 90 ? showcaseFoldLift(180 - a) : 1.0;
    const double coverLift = a >= 90 ? 1.0 : showcaseFoldLift(a);
    // The cover is placed as on the closed device whatever the angle is; the angle changes only
    // how deep the two sunk planes lie.
    const glm::dmat4 closed = pose * showcaseFoldLeafMatrix(hinge, 0);
    return {inner.transformed(pose),
            showcaseTransformPoint(pose, viewerOf(inner)),
            showcaseSunkPlane(inner, innerLift).transformed(pose),
            cover.transformed(closed),
            showcaseTransformPoint(closed, viewerOf(cover)),
            showcaseSunkPlane(cover, coverLift).transformed(closed)};
}

}  // namespace vd
