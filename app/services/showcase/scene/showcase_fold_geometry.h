// The moving parts of a foldable along the fold track: the front leaf and spine matrices, how
// bright and blurred each screen is at an angle, and the screen planes its materials need.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace vd {

struct ShowcaseFoldScreens {
    double outerOn = 0;    // the cover screen, 0 or 1
    double outerBlur = 0;  // 0..1
    double innerOn = 1;    // 0..1
    double innerBlur = 0;  // 0..1

    bool operator==(const ShowcaseFoldScreens&) const = default;
};

// A screen rectangle: its top-left corner and its full top and left edges.
struct ShowcaseUiPlane {
    glm::dvec3 origin{0, 0, 0};
    glm::dvec3 u{0, 0, 0};
    glm::dvec3 v{0, 0, 0};

    ShowcaseUiPlane transformed(const glm::dmat4& matrix) const;
    bool operator==(const ShowcaseUiPlane&) const = default;
};

// The planes of a foldable's two screen materials: inner plane, inner viewer point, inner wall
// plane, cover plane, cover viewer point, cover wall plane.
struct ShowcaseFoldUiPlanes {
    ShowcaseUiPlane inner{};
    glm::dvec3 innerViewer{0, 0, 0};
    ShowcaseUiPlane innerWall{};
    ShowcaseUiPlane cover{};
    glm::dvec3 coverViewer{0, 0, 0};
    ShowcaseUiPlane coverWall{};
};

// 0 up to 60 degrees, 1 from 120: how far a camera anchor has moved from cover to inner screen.
double showcaseFoldAnchorMix(double angleDeg);
// Identity open flat at 180; at 0 the leaf has turned half a revolution onto the fixed leaf.
glm::dmat4 showcaseFoldLeafMatrix(const ShowcaseHinge& hinge, double angleDeg);
glm::dmat4 showcaseFoldSpineMatrix(const ShowcaseHinge& hinge, double angleDeg);
ShowcaseFoldScreens showcaseFoldScreens(double angleDeg);
ShowcaseUiPlane showcaseUiPlaneOf(const glm::dvec3& center, const glm::dvec3& normal, const glm::dvec3& up,
                                  double height, double width);
ShowcaseFoldUiPlanes showcaseFoldUiPlanes(const glm::dmat4& pose, const ShowcaseHinge& hinge,
                                          const ShowcaseUiPlane& inner, const ShowcaseUiPlane& cover, double angleDeg);

// Exposed for tests: the screen-content depth factor and the sunk wall plane.
double showcaseFoldLift(double angleDeg);
ShowcaseUiPlane showcaseSunkPlane(const ShowcaseUiPlane& plane, double lift);

}  // namespace vd
