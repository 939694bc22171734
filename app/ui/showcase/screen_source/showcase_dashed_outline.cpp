#include "ui/showcase/screen_source/showcase_dashed_outline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vd {

std::vector<std::pair<double, double>> showcaseDashSpans(double contourLength) {
    std::vector<std::pair<double, double>> spans;
    if (!(contourLength > 0) || !std::isfinite(contourLength)) return spans;
    const auto count = std::max<int64_t>(1, std::llround(contourLength / 10.0));
    const double segment = contourLength / static_cast<double>(count);
    spans.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        spans.emplace_back(static_cast<double>(i) * segment, static_cast<double>(i) * segment + 0.6 * segment);
    return spans;
}

void paintShowcaseDashedOutline(QPainter& painter, const QRectF& box, const QColor& color, double radius,
                                double strokeWidth) {
    const double inset = strokeWidth / 2.0;
    const QRectF rect = box.adjusted(inset, inset, -inset, -inset);
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const double r = std::max(0.0, radius - inset);
    QPainterPath outline;
    outline.addRoundedRect(rect, r, r);
    const double length = outline.length();
    QPainterPath dashes;
    for (const auto& [from, to] : showcaseDashSpans(length)) {
        const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / 1.5)));
        for (int k = 0; k <= steps; ++k) {
            const double at = std::min(length, from + (to - from) * k / steps);
            const QPointF p = outline.pointAtPercent(outline.percentAtLength(at));
            if (k == 0)
                dashes.moveTo(p);
            else
                dashes.lineTo(p);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashes);
    painter.restore();
}

}  // namespace vd
