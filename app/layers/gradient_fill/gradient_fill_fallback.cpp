#include "layers/gradient_fill/gradient_fill_fallback.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/shader.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

std::uint32_t argbOf(const RampRgb& rgb, double opacity) {
    const auto byte = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(opacity) << 24 | byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
}

}  // namespace

GradientFallbackStops gradientFallbackStops(const GradientRamp& ramp, bool reverse) {
    GradientFallbackStops stops;
    for (const RampColorStop& stop : ramp.colorStops()) {
        const double p = std::isfinite(stop.position) ? stop.position : 0.0;
        const double v = std::clamp(p, 0.0, 1.0);
        stops.colors.push_back(argbOf(ramp.colorAt(v), ramp.opacityAt(v)));
        stops.positions.push_back(std::clamp(reverse ? 1 - p : p, 0.0, 1.0));
    }
    if (reverse) {
        std::ranges::reverse(stops.colors);
        std::ranges::reverse(stops.positions);
    }
    return stops;
}

void paintGradientFallback(Canvas& canvas, const QRectF& box, const GradientRamp& ramp, GradientShape shape,
                           bool reverse, QPointF end, QPointF start) {
    GradientFallbackStops stops = gradientFallbackStops(ramp, reverse);
    if (stops.colors.size() <= 1) {
        canvas.drawRect(box, Paint::fill(stops.colors.empty() ? 0u : stops.colors.front()));
        return;
    }
    Paint paint;
    switch (shape) {
        case GradientShape::radial:
        case GradientShape::diamond:
            paint.shader = Shader::radialGradient(start, std::hypot(end.x() - start.x(), end.y() - start.y()),
                                                  std::move(stops.colors), std::move(stops.positions));
            break;
        case GradientShape::angle:
            paint.shader = Shader::sweepGradient(start, std::move(stops.colors), std::move(stops.positions));
            break;
        case GradientShape::linear:
        case GradientShape::reflected:
            paint.shader = Shader::linearGradient(start, end, std::move(stops.colors), std::move(stops.positions));
            break;
    }
    canvas.drawRect(box, paint);
}

}  // namespace vd
