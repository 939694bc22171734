#include "layers/generator/generator_raster_size.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

int side(double value) {
    const double rounded = std::round(value);  // halves away from zero
    if (!std::isfinite(rounded)) return 1;
    return static_cast<int>(std::clamp(rounded, 1.0, 16384.0));
}

RasterSize scaled(const QRectF& bounds, bool draft, double cap) {
    const double w = bounds.width(), h = bounds.height();
    if (!(w > 0) || !(h > 0)) return {};
    const double limit = draft ? 1024 : 4096;
    const double s = std::min({limit / w, limit / h, cap});
    return {side(w * s), side(h * s)};
}

}  // namespace

RasterSize generatorRasterSize(const QRectF& bounds, bool draft) {
    return scaled(bounds, draft, 1.0);
}

RasterSize chartRasterSize(const QRectF& bounds, bool draft) {
    return scaled(bounds, draft, 2.0);
}

RasterSize codeRasterSize(const QRectF& bounds, std::optional<int64_t> moduleCount, bool draft, CodeSpanAxis axis) {
    const RasterSize base = generatorRasterSize(bounds, draft);
    if (!moduleCount || *moduleCount <= 0) return base;
    const double span = axis == CodeSpanAxis::square ? std::min(base.width, base.height) : base.width;
    const double cap = draft ? 1024 : 1536;
    const double target = std::min(std::max(3 * span, 10.0 * static_cast<double>(*moduleCount)), cap);
    if (span >= target) return base;
    const double limit = draft ? 1024 : 4096;
    const double factor = std::min(target / span, limit / std::max(base.width, base.height));
    if (!(factor > 1)) return base;
    return {side(base.width * factor), side(base.height * factor)};
}

}  // namespace vd
