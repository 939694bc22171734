/*
 * Solves for the perspective mapping from the unit square to the quad's corners, then folds in the
 * step from box coordinates to that square, so the matrix takes points in the box's own
 * coordinates.
 */
#include "layers/distort/homography.h"

#include <cmath>

namespace vd {

glm::dmat4 homographyRectToQuad(const QRectF& rect, const DistortQuad& quad) {
    const double w = rect.width(), h = rect.height();
    if (std::abs(w) < 1e-9 || std::abs(h) < 1e-9) return glm::dmat4(1.0);
    const std::array<QPointF, 4> p = quad.toLocalCorners(rect);
    const double x0 = p[0].x(), y0 = p[0].y(), x1 = p[1].x(), y1 = p[1].y();
    const double x2 = p[2].x(), y2 = p[2].y(), x3 = p[3].x(), y3 = p[3].y();
    // Both sums vanish when the quad is a parallelogram, where no perspective is needed and g and
    // k stay 0.
    const double sx = x0 - x1 + x2 - x3;
    const double sy = y0 - y1 + y2 - y3;
    double a, b, c, d, e, f, g, k;
    if (std::abs(sx) < 1e-9 && std::abs(sy) < 1e-9) {
        a = x1 - x0, b = x2 - x1, c = x0, d = y1 - y0, e = y2 - y1, f = y0, g = 0, k = 0;
    } else {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double den = dx1 * dy2 - dx2 * dy1;
        if (std::abs(den) < 1e-12) return glm::dmat4(1.0);
        // Unit box with bottom-right moved to (2, 2): sx = sy = 1, den = -3, g = k = -1/3, a =
        // 2/3. At (1, 1) x is 2/3 and the divisor 1/3, giving 2.
        g = (sx * dy2 - dx2 * sy) / den;
        k = (dx1 * sy - sx * dy1) / den;
        a = x1 - x0 + g * x1, b = x3 - x0 + k * x3, c = x0;
        d = y1 - y0 + g * y1, e = y3 - y0 + k * y3, f = y0;
    }
    const double l = rect.left(), t = rect.top();
    glm::dmat4 m(0.0);
    m[0] = glm::dvec4(a / w, d / w, 0, g / w);
    m[1] = glm::dvec4(b / h, e / h, 0, k / h);
    m[2] = glm::dvec4(0, 0, 1, 0);
    // The last column undoes the box's offset, because the solution expects (x - l) / w and (y -
    // t) / h.
    m[3] = glm::dvec4(c - a * l / w - b * t / h, f - d * l / w - e * t / h, 0, 1 - g * l / w - k * t / h);
    return m;
}

}  // namespace vd
