/*
 * Turns chart data into one flat shape list. The frame comes first, because the body builder
 * picked for the kind needs the plot that the legend leaves over.
 */
#include "engine/generators/chart/chart_geometry_builder.h"

#include "engine/generators/chart/chart_bodies.h"
#include "engine/generators/chart/chart_layout.h"

namespace vd {

ChartGeometry buildChartGeometry(ChartKind kind, const ChartData& data, const ChartStyleSpec& style, QSizeF size) {
    // Negated comparisons turn away a NaN side along with zero and negative ones.
    if (!(size.width() > 0) || !(size.height() > 0)) return {};
    ChartFrame frame = layoutChartFrame(chartLegendEntries(kind, data), size, style);
    std::vector<ChartShape> body;
    switch (kind) {
        case ChartKind::bar:
        case ChartKind::barHorizontal:
        case ChartKind::line:
        case ChartKind::area: body = buildCartesian(kind, data, style, frame); break;
        case ChartKind::pictograph: body = buildPictograph(data, style, frame); break;
        default: body = buildRadial(kind, data, style, frame); break;
    }
    if (body.empty()) return {};
    // Legend shapes lead the list, so the body is painted after them.
    ChartGeometry geometry{std::move(frame.legendShapes)};
    geometry.shapes.insert(geometry.shapes.end(), std::make_move_iterator(body.begin()),
                           std::make_move_iterator(body.end()));
    return geometry;
}

}  // namespace vd
