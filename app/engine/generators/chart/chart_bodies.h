// The chart bodies, one builder per family of kinds, each filling the frame's plot.
#pragma once

#include "engine/generators/chart/chart_data.h"
#include "engine/generators/chart/chart_kind.h"
#include "engine/generators/chart/chart_layout.h"
#include "engine/generators/chart/chart_style_spec.h"

#include <QPainterPath>

#include <vector>

namespace vd {

// bar, barHorizontal, line and area: grid and axis, category labels, then bars or lines.
std::vector<ChartShape> buildCartesian(ChartKind kind, const ChartData& data, const ChartStyleSpec& style,
                                       const ChartFrame& frame);
// pie, donut, radialBar, progressRing and gauge.
std::vector<ChartShape> buildRadial(ChartKind kind, const ChartData& data, const ChartStyleSpec& style,
                                    const ChartFrame& frame);
std::vector<ChartShape> buildPictograph(const ChartData& data, const ChartStyleSpec& style, const ChartFrame& frame);

// An annular sector from `start` through `sweep` (radians, clockwise on screen) whose corners are
// rounded by `roundness` (0…1) of half the thickness.
QPainterPath chartArcBand(QPointF centre, double roundness, double radius, double start, double sweep,
                          double thickness);
QPainterPath chartGlyphPath(ChartGlyph glyph, const QRectF& box);

}  // namespace vd
