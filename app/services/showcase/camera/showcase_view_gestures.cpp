/*
 * Applies one gesture step to a camera key and returns the changed copy, leaving the key passed in
 * as it was. Orbit keys store angles, pan and distance and are changed directly; free keys store
 * two points, so the same gesture is worked out from the vector between them. Steps that change
 * the distance keep it within 0.03 to 10 m. A key or input that gives no usable direction, size or
 * scale comes back unchanged.
 */
#include "services/showcase/camera/showcase_view_gestures.h"

#include "services/showcase/camera/showcase_framing.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kDegPerPixel = 0.4;

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

ShowcaseFreeKey freeDistance(const ShowcaseFreeKey& key, double factor) {
    const glm::dvec3 v = key.position - key.target;
    const double length = glm::length(v);
    // The factor can overflow to infinity, from a huge scroll or a tiny pinch scale, and the key
    // then stays as it is.
    if (length < 1e-9 || !std::isfinite(factor)) return key;
    const double distance = std::clamp(factor * length, 0.03, 10.0);
    ShowcaseFreeKey moved = key;
    moved.position = key.target + v * (distance / length);
    return moved;
}

}  // namespace

ShowcaseOrbitKey showcaseOrbitBy(const ShowcaseOrbitKey& key, const QPointF& delta) {
    ShowcaseOrbitKey turned = key;
    // Dragging 100 pixels right turns the yaw by -40 degrees. Yaw is not wrapped and may pass 360,
    // while pitch stops at 89 degrees, short of the poles where the camera's right axis is
    // undefined.
    turned.yawDeg = key.yawDeg - kDegPerPixel * delta.x();
    turned.pitchDeg = std::clamp(key.pitchDeg + kDegPerPixel * delta.y(), -89.0, 89.0);
    return turned;
}

ShowcaseFreeKey showcaseFreeOrbitBy(const ShowcaseFreeKey& key, const QPointF& delta) {
    const glm::dvec3 v = key.position - key.target;
    const double length = glm::length(v);
    if (length < 1e-9) return key;
    // Recovers yaw and pitch from the offset, the inverse of showcaseOrbitDirection, then rebuilds
    // the offset at its old length. The inner clamp keeps asin from returning NaN when rounding
    // pushes the ratio just past 1.
    const double yaw = degrees(std::atan2(v.x, v.z)) - kDegPerPixel * delta.x();
    const double pitch =
        std::clamp(degrees(std::asin(std::clamp(v.y / length, -1.0, 1.0))) + kDegPerPixel * delta.y(), -89.0, 89.0);
    ShowcaseFreeKey turned = key;
    turned.position = key.target + showcaseOrbitDirection(yaw, pitch) * length;
    return turned;
}

ShowcaseOrbitKey showcaseOrbitPan(const ShowcaseOrbitKey& key, const QPointF& delta, const QSizeF& size) {
    ShowcaseOrbitKey panned = key;
    // Pan counts in half frames, so 270 pixels to the right in a frame 1080 wide gives -0.5: the
    // camera goes left and the picture follows the pointer. An axis without a size keeps its pan.
    if (size.width() > 0) panned.panX = key.panX - delta.x() / (size.width() / 2);
    if (size.height() > 0) panned.panY = key.panY + delta.y() / (size.height() / 2);
    return panned;
}

ShowcaseFreeKey showcaseFreePan(const ShowcaseFreeKey& key, const QPointF& delta, const QSizeF& size) {
    const glm::dvec3 view = key.target - key.position;
    if (glm::dot(view, view) < 1e-24 || size.height() <= 0) return key;
    const glm::dvec3 f = glm::normalize(view);
    glm::dvec3 r = glm::cross(f, glm::dvec3(0, 1, 0));
    if (glm::dot(r, r) < 1e-12) return key;
    r = glm::normalize(r);
    glm::dvec3 u = glm::normalize(glm::cross(r, f));
    if (key.rollDeg != 0) {
        // The same roll as the camera's axes.
        const ShowcaseCamera camera{key.position, key.target, key.rollDeg * std::numbers::pi / 180.0, key.focalMm};
        // The view length was tested above against the same limit, so the basis is present here.
        const ShowcaseCameraBasis basis = *showcaseCameraBasis(camera);
        r = basis.right;
        u = basis.up;
    }
    // Metres per pixel at the target's distance, so that the target keeps up with the pointer.
    // With 0.5 m, 50 mm and a height of 1000 pixels it is 0.00024.
    const double s = glm::length(view) * (12.0 / key.focalMm) * 2.0 / size.height();
    const glm::dvec3 shift = r * (-delta.x() * s) + u * (delta.y() * s);
    ShowcaseFreeKey panned = key;
    panned.position += shift;
    panned.target += shift;
    return panned;
}

ShowcaseOrbitKey showcaseOrbitDolly(const ShowcaseOrbitKey& key, double amount) {
    ShowcaseOrbitKey moved = key;
    // The exponential makes steps multiply: scrolling by 100 takes 0.5 m to about 0.58 m, and
    // scrolling back by 100 restores it unless a limit was hit.
    moved.distanceM = std::clamp(key.distanceM * std::exp(0.0015 * amount), 0.03, 10.0);
    return moved;
}

ShowcaseFreeKey showcaseFreeDolly(const ShowcaseFreeKey& key, double amount) {
    return freeDistance(key, std::exp(0.0015 * amount));
}

ShowcaseOrbitKey showcaseOrbitPinch(const ShowcaseOrbitKey& key, double scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0)) return key;
    ShowcaseOrbitKey moved = key;
    moved.distanceM = std::clamp(key.distanceM / scale, 0.03, 10.0);
    return moved;
}

ShowcaseFreeKey showcaseFreePinch(const ShowcaseFreeKey& key, double scale) {
    if (!(scale > 0)) return key;
    return freeDistance(key, 1.0 / scale);
}

}  // namespace vd
