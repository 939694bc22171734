/*
 * Builds cameras from orbit keys, adapts them to the output aspect, and maps between world points
 * and positions in the frame. Orbit panning, projection and view rays all take their axes from one
 * basis function, so they agree on roll and on the case of looking straight up or down. They also
 * share one lens model: at distance d the half frame is d * 12 / focal length high, and the aspect
 * times that wide.
 */
#include "services/showcase/camera/showcase_framing.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

glm::dvec3 showcaseOrbitDirection(double yawDeg, double pitchDeg) {
    const double yaw = radians(yawDeg);
    const double pitch = radians(pitchDeg);
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

ShowcaseCamera showcaseOrbitCamera(const glm::dvec3& anchorPoint, const ShowcaseOrbitKey& key, double aspect) {
    const double d = key.distanceM;
    ShowcaseCamera camera{anchorPoint + showcaseOrbitDirection(key.yawDeg, key.pitchDeg) * d, anchorPoint,
                          radians(key.rollDeg), key.focalMm};
    // Without a pan the axes are not needed. With one, position and target move by the same shift,
    // which leaves view direction and distance as they were. At 0.5 m and 50 mm the half height is
    // 0.12 m, so panY 0.5 raises both by 0.06 m.
    if (key.panX == 0 && key.panY == 0) return camera;
    const std::optional<ShowcaseCameraBasis> basis = showcaseCameraBasis(camera);
    if (!basis) return camera;
    const double halfHeight = d * 12.0 / key.focalMm;
    const glm::dvec3 shift = basis->right * (key.panX * halfHeight * aspect) + basis->up * (key.panY * halfHeight);
    camera.position += shift;
    camera.target += shift;
    return camera;
}

double showcaseAspectFactor(double aspect) {
    // Up to a square frame, distance times aspect stays constant, which keeps the framed width at
    // the target. Wider frames all use 0.5625 and show more at the sides. An aspect of 0.45 gives
    // 1.25, a step back.
    return 0.5625 / std::min(aspect, 1.0);
}

ShowcaseCamera showcaseFrameForAspect(const ShowcaseCamera& camera, double aspect) {
    const double k = showcaseAspectFactor(aspect);
    if (k == 1.0) return camera;
    return {camera.target + (camera.position - camera.target) * k, camera.target, camera.roll, camera.focalLengthMm};
}

std::optional<ShowcaseCameraBasis> showcaseCameraBasis(const ShowcaseCamera& camera) {
    const glm::dvec3 view = camera.target - camera.position;
    // The squared length is tested, so the limit is a distance of 1e-12; normalizing a zero vector
    // would give NaN axes.
    if (glm::dot(view, view) < 1e-24) return std::nullopt;
    const glm::dvec3 forward = glm::normalize(view);
    glm::dvec3 right = glm::cross(forward, glm::dvec3(0, 1, 0));
    // Looking straight up or down, the cross product with the y axis vanishes, so the x axis
    // stands in for right.
    if (glm::dot(right, right) < 1e-12) right = {1, 0, 0};
    right = glm::normalize(right);
    glm::dvec3 up = glm::normalize(glm::cross(right, forward));
    if (camera.roll != 0) {
        // Turns up about the view axis, a positive roll tipping it towards right; right is then
        // rebuilt from the turned up to keep the axes perpendicular.
        up = glm::normalize(up * std::cos(camera.roll) + glm::cross(forward, up) * std::sin(camera.roll));
        right = glm::normalize(glm::cross(forward, up));
    }
    return ShowcaseCameraBasis{forward, right, up};
}

std::optional<glm::dvec2> showcaseProject(const ShowcaseCamera& camera, const glm::dvec3& point, double aspect) {
    const std::optional<ShowcaseCameraBasis> basis = showcaseCameraBasis(camera);
    if (!basis) return std::nullopt;
    const glm::dvec3 v = point - camera.position;
    const double depth = glm::dot(basis->forward, v);
    // Dividing by a depth near zero would blow up, and a negative one would mirror points from
    // behind the camera into the frame.
    if (depth <= 1e-6) return std::nullopt;
    const double h = depth * 12.0 / camera.focalLengthMm;
    return glm::dvec2(glm::dot(basis->right, v) / (aspect * h), glm::dot(basis->up, v) / h);
}

std::optional<QPointF> showcaseFrameOffset(const ShowcaseCamera& camera, const QRectF& frame, const glm::dvec3& point) {
    if (frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
    const std::optional<glm::dvec2> p = showcaseProject(camera, point, frame.width() / frame.height());
    if (!p || std::abs(p->x) > 1 || std::abs(p->y) > 1) return std::nullopt;
    // A point exactly on the edge still counts as inside. The y axis flips here: y = 1 lands on
    // the top of the rectangle.
    return QPointF(frame.left() + (p->x + 1) / 2 * frame.width(), frame.top() + (1 - p->y) / 2 * frame.height());
}

std::optional<glm::dvec3> showcaseFrameRay(const ShowcaseCamera& camera, const QRectF& frame, const QPointF& offset) {
    const std::optional<ShowcaseCameraBasis> basis = showcaseCameraBasis(camera);
    if (!basis || frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
    // Undoes the mapping of showcaseFrameOffset, so the top left corner gives (-1, 1). Positions
    // outside the rectangle are not refused; their rays simply leave the frame.
    const double nx = 2 * (offset.x() - frame.left()) / frame.width() - 1;
    const double ny = 1 - 2 * (offset.y() - frame.top()) / frame.height();
    const double tanHalf = 12.0 / camera.focalLengthMm;
    return glm::normalize(basis->forward + basis->right * (nx * tanHalf * frame.width() / frame.height()) +
                          basis->up * (ny * tanHalf));
}

}  // namespace vd
