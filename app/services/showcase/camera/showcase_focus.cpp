/*
 * Carries the focus point between device and world space, measures its distance from the camera,
 * and does the arithmetic of the focus controls. The two aperture ring conversions share one
 * logarithmic scale, so between f/1.4 and f/22 each undoes the other, up to rounding.
 */
#include "services/showcase/camera/showcase_focus.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vd {
namespace {

const double kRingSpan = std::log(22.0 / 1.4);

double roundTo(double value, double scale) {
    return std::round(value * scale) / scale;
}

}  // namespace

glm::dvec3 showcaseFocusWorld(const glm::dmat4& pose, const glm::dvec3& local) {
    return glm::dvec3(pose * glm::dvec4(local, 1.0));
}

std::optional<glm::dvec3> showcaseFocusLocal(const glm::dmat4& pose, const glm::dvec3& world) {
    if (glm::determinant(pose) == 0.0) return std::nullopt;
    return glm::dvec3(glm::inverse(pose) * glm::dvec4(world, 1.0));
}

std::optional<double> showcaseFocusDistance(const ShowcaseCamera& camera, const glm::dmat4& pose,
                                            const std::optional<glm::dvec3>& focusPoint) {
    if (!focusPoint) return std::nullopt;
    return glm::distance(camera.position, showcaseFocusWorld(pose, *focusPoint));
}

double showcaseSnapFocusOffset(double offset, double step) {
    const double n = std::round(offset / step);
    // Rounding trims the residue of the multiplication. The clamp comes last, so the limit wins
    // over the grid: offset 0.5 with step 0.3 gives 0.6, then 0.5.
    return std::clamp(roundTo(n * step, 1e7), -0.5, 0.5);
}

std::string showcaseFStopLabel(double fStop) {
    // Rounded before the whole-number test, so 3.96 reads "f/4" and not "f/4.0".
    const double v = roundTo(fStop, 10);
    char buffer[32];
    if (v == std::floor(v)) {
        std::snprintf(buffer, sizeof buffer, "f/%.0f", v);
    } else {
        std::snprintf(buffer, sizeof buffer, "f/%.1f", v);
    }
    return buffer;
}

double showcaseApertureRingRadius(double fStop) {
    return 22 + 62 * std::log(std::clamp(fStop, 1.4, 22.0) / 1.4) / kRingSpan;
}

// Radius 53 is halfway along the 62 pixel span: 1.4 * sqrt(22 / 1.4) = 5.5498, rounded to 5.5.
double showcaseFStopForRingRadius(double radius) {
    return roundTo(1.4 * std::exp(kRingSpan * std::clamp((radius - 22) / 62, 0.0, 1.0)), 10);
}

}  // namespace vd
