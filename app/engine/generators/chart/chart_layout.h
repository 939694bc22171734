// The division of a chart's canvas: margin, legend and the plot left for the body, with the base
// font size of all chart text. Sizes are pixels of the output image.
#pragma once

#include "engine/generators/chart/chart_data.h"
#include "engine/generators/chart/chart_geometry.h"
#include "engine/generators/chart/chart_kind.h"
#include "engine/generators/chart/chart_style_spec.h"

#include <QSizeF>

#include <vector>

namespace vd {

struct ChartFrame {
    QRectF plot;  // the zero rectangle when nothing is left
    double fontSize = 8;
    double unit = 0;  // the shorter side of the chart
    std::vector<ChartShape> legendShapes;
    QSizeF size;
};

// What the legend names: series for the cartesian kinds (two or more), labels for pies and
// donuts, the first eight labels for radial bars, nothing for the rest.
std::vector<QString> chartLegendEntries(ChartKind kind, const ChartData& data);

ChartFrame layoutChartFrame(const std::vector<QString>& entries, QSizeF size, const ChartStyleSpec& style);

}  // namespace vd
