// Builds a chart for one pixel size: the frame with its legend, then the kind's body.
#pragma once

#include "engine/generators/chart/chart_data.h"
#include "engine/generators/chart/chart_geometry.h"
#include "engine/generators/chart/chart_kind.h"
#include "engine/generators/chart/chart_style_spec.h"

#include <QSizeF>

namespace vd {

// Empty, without a legend, when the body has nothing to draw.
ChartGeometry buildChartGeometry(ChartKind kind, const ChartData& data, const ChartStyleSpec& style, QSizeF size);

}  // namespace vd
