// Focus: the lens's focus point between device and world space, the focus distance, snapping
// the focus offset, and the aperture ring that shows the f-stop in the viewport.
#pragma once

#include "services/showcase/camera/showcase_camera.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace vd {

// Device space to world space through the device pose matrix.
glm::dvec3 showcaseFocusWorld(const glm::dmat4& pose, const glm::dvec3& local);
// World space to device space; none when the pose cannot be inverted.
std::optional<glm::dvec3> showcaseFocusLocal(const glm::dmat4& pose, const glm::dvec3& world);
// From the camera to the focus point in the world; none without a focus point.
std::optional<double> showcaseFocusDistance(const ShowcaseCamera& camera, const glm::dmat4& pose,
                                            const std::optional<glm::dvec3>& focusPoint);

// The offset on multiples of `step` (above 0), to 7 decimals, within -0.5..0.5 m.
double showcaseSnapFocusOffset(double offset, double step);

// "f/4", "f/2.8": rounded to one decimal, whole numbers without one.
std::string showcaseFStopLabel(double fStop);
// Logical pixels, logarithmic in the f-stop: 22 at f/1.4 and below, 84 at f/22 and above.
double showcaseApertureRingRadius(double fStop);
// The inverse, rounded to one decimal.
double showcaseFStopForRingRadius(double radius);

}  // namespace vd
