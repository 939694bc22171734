/*
 * Holds the one shared raster scale and measures a transform's scale by its longer transformed
 * unit axis.
 */
#include "engine/compositor/canvas_render_context.h"

#include <algorithm>
#include <cmath>

namespace vd {

CanvasRenderContext& CanvasRenderContext::instance() {
    static CanvasRenderContext context;
    return context;
}

double CanvasRenderContext::deviceScaleOf(const QTransform& transform) {
    return std::max(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
}

double CanvasRenderContext::deviceScaleOf(const glm::dmat4& m) {
    const double x = std::hypot(m[0][0], m[0][1]);
    const double y = std::hypot(m[1][0], m[1][1]);
    // std::max can lose a NaN depending on the argument order, so it is returned explicitly.
    if (std::isnan(x) || std::isnan(y)) return std::nan("");
    return std::max(x, y);
}

ScopedRasterScale::ScopedRasterScale(double scale) : _previous(CanvasRenderContext::instance().rasterScale()) {
    CanvasRenderContext::instance().setRasterScale(scale);
}

ScopedRasterScale::~ScopedRasterScale() {
    CanvasRenderContext::instance().setRasterScale(_previous);
}

double quantizeOffscreenScale(double x) {
    if (!std::isfinite(x) || x <= 1) return 1;
    const double step = x <= 2 ? 0.25 : 0.5;
    // Examples: 1.3 gives 1.5, 2.2 gives 2.5, and 7 stops at 4.
    return std::min(4.0, std::ceil(x / step) * step);
}

}  // namespace vd
