// What the chart builders share: the rounded number scale, the text of every value and the
// final clamping of text anchors into the canvas.
#pragma once

#include "engine/generators/chart/chart_geometry.h"
#include "engine/generators/chart/chart_style_spec.h"

#include <QSizeF>

#include <string>
#include <vector>

namespace vd {

struct NiceScale {
    double min = 0;
    double max = 1;
    double step = 0.25;
};

// Contains 0; min and max are multiples of the step. Spans that are not finite (values near the
// largest doubles) are narrowed until they are, so the bounds and the step stay finite.
NiceScale niceScale(double min, double max);

// At most this many ticks are drawn on a scale, whatever its numbers.
inline constexpr int kMaxTicks = 64;
std::vector<double> niceTicks(const NiceScale& scale);

// Sign, prefix, grouped fixed-point number, suffix: "-$1,500k".
QString formatChartValue(const ChartStyleSpec& style, double value);

// Text anchors clamped into 0…width and 0…height; every other shape unchanged.
std::vector<ChartShape> clampChartText(std::vector<ChartShape> shapes, QSizeF size);

}  // namespace vd
