/*
 * Works out bake sizes, preview passes and the camera from plain numbers, with no state between
 * calls. The size functions scale both sides by one factor to keep the proportions, then round and
 * clamp each side.
 */
#include "engine/render3d/device_bake_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

int roundedClamped(double value, int low, int high) {
    return std::clamp(static_cast<int>(std::round(value)), low, high);
}

}  // namespace

QSize device3dFullResSize(const QSizeF& bounds) {
    const double w = bounds.width(), h = bounds.height();
    // Sides of 4096 × 1024 give s = 0.5 and 2048 × 512. A side that is zero or negative does not
    // affect the scale and ends at 16.
    const double s = std::min({1.0, w > 0 ? 2048 / w : 1.0, h > 0 ? 2048 / h : 1.0});
    return {roundedClamped(w * s, 16, 2048), roundedClamped(h * s, 16, 2048)};
}

QSize device3dDragBakeSize(QSize size) {
    const int m = std::max(size.width(), size.height());
    if (m <= 384) return size;
    return {roundedClamped(size.width() * 384.0 / m, 16, 384), roundedClamped(size.height() * 384.0 / m, 16, 384)};
}

bool device3dLiveBakeIsDraft(const QSizeF& bounds, QSize size, bool dragging) {
    if (dragging) return true;
    const QSize full = device3dFullResSize(bounds);
    return size.width() < full.width() || size.height() < full.height();
}

bool device3dNeedsQuickPass(QSize size, bool draft) {
    return !draft && std::max(size.width(), size.height()) > 1200;
}

QSize device3dQuickPassSize(QSize size) {
    // Meant for sizes that device3dNeedsQuickPass accepts: 2048 × 1024 becomes 1024 × 512, but a
    // long side under 1024 would be enlarged.
    const double m = std::max(size.width(), size.height());
    return {roundedClamped(size.width() * 1024 / m, 16, 1024), roundedClamped(size.height() * 1024 / m, 16, 1024)};
}

double device3dSsaaFactor(QSize size, bool draft) {
    if (draft) return 1;
    return std::clamp(3072.0 / std::max(size.width(), size.height()), 1.0, 2.0);
}

Camera3D device3dCameraFor(const Scene3D& scene, double fov, double pitch, double roll, double yaw, double zoom) {
    const double radius = scene.boundingRadius();
    const double r = radius > 0 && std::isfinite(radius) ? radius : 1;
    const auto c = scene.center();
    // Dividing by 360 gives half the angle in radians. The sine makes the sphere touch the view
    // cone: at 60 degrees and zoom 1 the distance is r / 0.5 × 1.15 = 2.3 r. Neither fov nor zoom
    // may be 0.
    const double distance = r / std::sin(fov * std::numbers::pi / 360) * 1.15 / zoom;
    return Camera3D{{c[0], c[1], c[2]}, distance, yaw, pitch, roll, fov};
}

std::optional<int> device3dResolveScreenMaterialIndex(const Scene3D& scene, const std::optional<std::string>& screenMaterial) {
    if (screenMaterial)
        for (size_t i = 0; i < scene.materials.size(); ++i)
            if (scene.materials[i].name == *screenMaterial) return static_cast<int>(i);
    return scene.guessScreenMaterialIndex();
}

}  // namespace vd
