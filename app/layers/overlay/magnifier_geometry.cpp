/*
 * Computes the shape and sampling numbers of a magnifier lens without keeping state. The outline
 * and the surface exponent both depend on shape and corner radius, so they should be given the
 * same values to agree. The other two functions prepare the backdrop mapping and the limited glass
 * parameters.
 */
#include "layers/overlay/magnifier_geometry.h"

#include "layers/shape/shape_geometry.h"

#include <algorithm>

namespace vd {
namespace {

constexpr double kLensEdgeHighlight = 0.7;

}  // namespace

QPainterPath magnifierLensPath(const QRectF& rect, ShapeType shape, double cornerRadius, double inset) {
    const QRectF lens = inset != 0 ? rect.adjusted(inset, inset, -inset, -inset) : rect;
    // Written as negated comparisons so that NaN edges also give an empty path.
    if (!(lens.left() < lens.right()) || !(lens.top() < lens.bottom())) return {};
    if (shape != ShapeType::rectangle) {
        QPainterPath oval;
        oval.addEllipse(lens);
        return oval;
    }
    // Taking the inset off the radius keeps the inner outline parallel to the outer: radius 12
    // with inset 4 gives 8.
    const double radius = std::clamp(cornerRadius - inset, 0.0, maxCornerRadiusFor(lens));
    RectangleCorners corners;
    corners.radii.fill(radius);
    return buildRectanglePath(lens, corners);
}

double magnifierSurfaceExponent(const QRectF& lens, ShapeType shape, double cornerRadius) {
    if (shape != ShapeType::rectangle) return 2;
    const double half = std::min(lens.width(), lens.height()) / 2;
    if (!(half > 0)) return 4;
    // A lens 100 on its shorter side has half 50, so radius 25 gives 3 and radius 50 or more gives
    // 2.
    return 4 - 2 * std::clamp(cornerRadius / half, 0.0, 1.0);
}

MagnifierGlassUv magnifierGlassUv(QSizeF backdrop, const QRectF& source, const QRectF& lens) {
    const double w = backdrop.width(), h = backdrop.height();
    // Both sizes must be non-zero, as they are divisors. With a backdrop 200 wide, source left 50
    // and width 40, and a lens 80 wide, x starts at 0.25 and steps 0.0025, reaching 0.45 at the
    // lens's right edge, which is pixel 90.
    return {QPointF(source.left() / w, source.top() / h),
            QPointF(source.width() / (lens.width() * w), source.height() / (lens.height() * h))};
}

MagnifierGlassParams magnifierGlassParams(double dispersion, double refraction, double surfaceReach) {
    return {std::clamp(dispersion, 0.0, 1.0), std::clamp(refraction, 0.0, 3.0), kLensEdgeHighlight,
            std::clamp(surfaceReach, 0.0, 1.0)};
}

}  // namespace vd
