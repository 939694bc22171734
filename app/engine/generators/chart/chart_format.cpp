#include "engine/generators/chart/chart_format.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace vd {
namespace {

// Every digit a double can have after the point: its exact expansion ends within 1074 of them.
constexpr int kExactDigits = 1074;

// The exact binary value of magnitude (not negative) with `decimals` digits after the point,
// rounded to nearest with halves away from zero. Rounding a product such as magnitude x 10^d
// would round twice: 2.675 is stored just below 2.675 and must give 2.67.
std::string fixedHalfAwayFromZero(double magnitude, int decimals) {
    if (!std::isfinite(magnitude)) return std::isnan(magnitude) ? "nan" : "inf";
    std::array<char, 1400> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, kExactDigits);
    std::string digits(buffer.data(), written.ptr);
    const size_t point = digits.find('.');
    const bool up = digits[point + 1 + size_t(decimals)] >= '5';
    digits.resize(decimals > 0 ? point + 1 + size_t(decimals) : point);
    if (!up) return digits;
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

}  // namespace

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
    const QString fixed = QString::fromStdString(fixedHalfAwayFromZero(std::abs(value), decimals));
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
