// Paints a chart's shapes in order, resolving each shape's ink against the chart style.
#pragma once

#include "engine/generators/chart/chart_geometry.h"
#include "engine/generators/chart/chart_style_spec.h"

namespace vd {

class Canvas;

void paintChartGeometry(Canvas& canvas, const ChartGeometry& geometry, const ChartStyleSpec& style);

// The fill an ink resolves to for a series index.
FillStyle chartFillFor(ChartInk ink, int seriesIndex, const ChartStyleSpec& style);

}  // namespace vd
