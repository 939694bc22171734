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
    const std::vector<std::pair<double, double>> spans = showcaseDashSpans(length);
    if (spans.empty()) return;
    // The pen's dasher walks the outline once; dashes are measured in strokes.
    const double segment = spans.size() > 1 ? spans[1].first : length;
    const double dash = spans.front().second - spans.front().first;
    const double unit = strokeWidth > 0 ? strokeWidth : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({dash / unit, (segment - dash) / unit});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

}  // namespace vd
