// The camera model of a Showcase: orbit keys as cameras, framing for the output aspect, the
// camera's axes, and projecting world points into the frame and rays back out of it.
#pragma once

#include "services/showcase/camera/showcase_camera.h"
#include "services/showcase/timeline/showcase_orbit_key.h"

#include <QPointF>
#include <QRectF>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace vd {

struct ShowcaseCameraBasis {
    glm::dvec3 forward{};
    glm::dvec3 right{};
    glm::dvec3 up{};
};

// Unit vector from the anchor towards the camera: yaw 0, pitch 0 is +z; yaw turns towards +x.
glm::dvec3 showcaseOrbitDirection(double yawDeg, double pitchDeg);

// The camera of an orbit key about `anchorPoint`, its distance used as passed; a pan shifts
// camera and target by fractions of the half frame at that distance. `aspect` is width ÷ height.
ShowcaseCamera showcaseOrbitCamera(const glm::dvec3& anchorPoint, const ShowcaseOrbitKey& key, double aspect);

// Keys are framed for 9:16; another aspect scales the camera's distance by this factor.
double showcaseAspectFactor(double aspect);

// The camera moved along its view line by the aspect factor.
ShowcaseCamera showcaseFrameForAspect(const ShowcaseCamera& camera, double aspect);

// The camera's unit axes; none when its target is its position (no view direction).
std::optional<ShowcaseCameraBasis> showcaseCameraBasis(const ShowcaseCamera& camera);

// Frame coordinates (-1..1 inside, y up) of a world point; none at or behind the camera.
std::optional<glm::dvec2> showcaseProject(const ShowcaseCamera& camera, const glm::dvec3& point, double aspect);

// Where a world point lies in a frame rectangle on screen (y down); none outside the frame.
std::optional<QPointF> showcaseFrameOffset(const ShowcaseCamera& camera, const QRectF& frame, const glm::dvec3& point);

// Unit direction of the view ray through a screen position in the frame rectangle; none for a
// camera without a view direction.
std::optional<glm::dvec3> showcaseFrameRay(const ShowcaseCamera& camera, const QRectF& frame, const QPointF& offset);

}  // namespace vd
