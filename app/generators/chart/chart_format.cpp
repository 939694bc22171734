#include "generators/chart/chart_format.h"

#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace vd {

NiceScale niceScale(double min, double max) {
    double lo = std::min(min, 0.0);
    double hi = std::max(max, 0.0);
    if (!std::isfinite(lo)) lo = -DBL_MAX;
    if (!std::isfinite(hi)) hi = DBL_MAX;
    if (!(hi - lo > 0)) hi = lo + 1;
    // Near the largest doubles the span, and the bounds rounded up to a step, overflow: work on
    // a quarter of the range there.
    const bool huge = !std::isfinite(hi - lo) || std::max(std::abs(lo), std::abs(hi)) > DBL_MAX / 16;
    const double scale = huge ? 16.0 : 1.0;
    const double l = lo / scale;
    const double h = hi / scale;
    const double raw = (h - l) / 4;
    const double m = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / m;
    const double multiplier = n <= 1 ? 1 : n <= 2 ? 2 : n <= 2.5 ? 2.5 : n <= 5 ? 5 : 10;
    const double step = multiplier * m;
    NiceScale s{std::floor(l / step) * step, std::ceil(h / step) * step, step};
    if (huge) s = {std::max(-DBL_MAX, s.min * scale), std::min(DBL_MAX, s.max * scale), s.step * scale};
    return s;
}

std::vector<double> niceTicks(const NiceScale& scale) {
    std::vector<double> ticks;
    for (int i = 0; i < kMaxTicks; ++i) {
        const double tick = scale.min + i * scale.step;
        if (!(tick <= scale.max + scale.step * 0.000001)) break;
        ticks.push_back(tick);
    }
    return ticks;
}

QString formatChartValue(const ChartStyleSpec& style, double value) {
    const int decimals = std::clamp(style.decimals, 0, 4);
    char buffer[512];
    // The exact double, rounded to nearest with halves away from zero.
    const double magnitude = std::abs(value);
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(magnitude * factor) / factor;
    if (!std::isfinite(rounded)) rounded = magnitude;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    const QString fixed = QString::fromLatin1(buffer);
    const qsizetype point = fixed.indexOf('.');
    QString whole = point < 0 ? fixed : fixed.left(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, ',');
    const QString number = point < 0 ? whole : whole + fixed.mid(point);
    const bool readsAsZero = fixed.toDouble() == 0;
    const QString sign = value < 0 && !readsAsZero ? QStringLiteral("-") : QString();
    return sign + QString::fromStdString(style.valuePrefix) + number + QString::fromStdString(style.valueSuffix);
}

std::vector<ChartShape> clampChartText(std::vector<ChartShape> shapes, QSizeF size) {
    for (ChartShape& shape : shapes)
        if (auto* text = std::get_if<ChartTextShape>(&shape.kind))
            text->at = QPointF(std::clamp(text->at.x(), 0.0, size.width()), std::clamp(text->at.y(), 0.0, size.height()));
    return shapes;
}

}  // namespace vd
