/*
 * Shows a value as a row or grid of glyphs, of which a share equal to value over maximum is
 * filled. The optional number is placed first and takes its strip off the bottom of the plot, then
 * the grid with the largest cells is fitted into the rest. Filled glyphs use the series ink and
 * the others the track ink; the glyph where the fill ends is drawn in both.
 */
#include "engine/generators/chart/chart_bodies.h"
#include "engine/generators/chart/chart_format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

struct Grid {
    int columns = 1;
    double cell = 0;
};

// The column count giving the largest cells; on a tie the smaller count stays.
Grid bestGrid(int n, const QRectF& area) {
    // Ten glyphs in a 500 by 200 area: 4 columns need 3 rows and give cells of 66.7, 5 columns
    // need 2 rows and give 100, 6 columns give 83.3, so 5 wins.
    Grid best;
    best.cell = -1;
    for (int c = 1; c <= n; ++c) {
        // Rounds up, so a partly used last row still counts: 10 glyphs in 4 columns make 3 rows.
        const int rows = (n + c - 1) / c;
        const double cell = std::min(area.width() / c, area.height() / rows);
        if (cell > best.cell) best = {c, cell};
    }
    return best;
}

}  // namespace

// Outlines are given as fractions of `box`. Radii are taken from the width alone, so the shapes
// keep their proportions in a square box, which is what `buildPictograph` passes.
QPainterPath chartGlyphPath(ChartGlyph glyph, const QRectF& box) {
    const double l = box.left(), t = box.top(), w = box.width(), h = box.height();
    const double cx = l + w / 2;
    QPainterPath path;
    switch (glyph) {
        case ChartGlyph::person:
            path.addEllipse(QPointF(cx, t + 0.2 * h), 0.17 * w, 0.17 * w);
            path.addPath(RRect::fromRectAndCorners(QRectF(QPointF(l + 0.2 * w, t + 0.42 * h), QPointF(l + 0.8 * w, t + 0.98 * h)),
                                                   QSizeF(0.28 * w, 0.28 * w), QSizeF(0.28 * w, 0.28 * w),
                                                   QSizeF(0.06 * w, 0.06 * w), QSizeF(0.06 * w, 0.06 * w))
                             .toPath());
            break;
        case ChartGlyph::circle:
            path.addEllipse(QRectF(QPointF(l + 0.05 * w, t + 0.05 * h), QPointF(l + 0.95 * w, t + 0.95 * h)));
            break;
        case ChartGlyph::square:
            path.addRoundedRect(QRectF(QPointF(l + 0.08 * w, t + 0.08 * h), QPointF(l + 0.92 * w, t + 0.92 * h)),
                                0.12 * w, 0.12 * w);
            break;
        case ChartGlyph::star: {
            const QPointF centre(cx, t + 0.53 * h);
            // Ten points 36 degrees apart, starting straight up, alternate between the tips at
            // 0.47 w and the notches at 0.2 w.
            for (int k = 0; k < 10; ++k) {
                const double angle = k * std::numbers::pi / 5 - std::numbers::pi / 2;
                const double d = (k % 2 == 0 ? 0.47 : 0.2) * w;
                const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * d;
                if (k == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            path.closeSubpath();
            break;
        }
        case ChartGlyph::heart: {
            const auto at = [&](double x, double y) { return QPointF(l + x * w, t + y * h); };
            path.moveTo(cx, t + 0.9 * h);
            path.cubicTo(at(0.1, 0.62), at(0.02, 0.3), at(0.26, 0.15));
            path.cubicTo(at(0.4, 0.06), QPointF(cx, t + 0.2 * h), QPointF(cx, t + 0.28 * h));
            path.cubicTo(QPointF(cx, t + 0.2 * h), at(0.6, 0.06), at(0.74, 0.15));
            path.cubicTo(at(0.98, 0.3), at(0.9, 0.62), QPointF(cx, t + 0.9 * h));
            path.closeSubpath();
            break;
        }
    }
    return path;
}

std::vector<ChartShape> buildPictograph(const ChartData& data, const ChartStyleSpec& style, const ChartFrame& frame) {
    const std::optional<double> v = data.firstValue();
    const QRectF& plot = frame.plot;
    if (!v || !(plot.width() > 0) || !(plot.height() > 0)) return {};
    const double f = frame.fontSize;
    const int n = std::clamp(style.glyphCount, 1, 100);
    // A value above the maximum fills all glyphs and a negative one fills none.
    const double q = std::clamp(*v / data.effectiveMax(), 0.0, 1.0);
    std::vector<ChartShape> out;
    QRectF area = plot;
    if (style.showValues) {
        out.push_back({ChartTextShape{formatChartValue(style, *v), QPointF(plot.center().x(), plot.bottom()),
                                      ChartAnchor::bottomCenter, 1.8 * f, 700, plot.width()},
                       ChartInk::label, 0, 1});
        // Reserves 2.4 f for a number set at 1.8 f, leaving a gap above it.
        area.setBottom(plot.bottom() - 2.4 * f);
    }
    // When the number leaves no more than a pixel of height, it is shown alone.
    if (area.height() > 1) {
        const Grid grid = bestGrid(n, area);
        const int rows = (n + grid.columns - 1) / grid.columns;
        // Centres the grid as a block; a short last row stays aligned to the left.
        const QPointF origin(area.center().x() - grid.columns * grid.cell / 2, area.center().y() - rows * grid.cell / 2);
        // The fill counted in glyphs: a share of 0.37 of 10 is 3.7, so glyphs 0 to 2 are full,
        // glyph 3 is partial and the rest are track. A whole number such as 5 leaves no partial
        // glyph.
        const double fill = q * n;
        for (int i = 0; i < n; ++i) {
            const QRectF cell(origin.x() + (i % grid.columns) * grid.cell, origin.y() + (i / grid.columns) * grid.cell,
                              grid.cell, grid.cell);
            const double side = 0.82 * grid.cell;
            const QPainterPath glyph = chartGlyphPath(style.glyph, QRectF(cell.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
            if (i + 1 <= fill) {
                out.push_back({ChartPathShape{glyph}, ChartInk::series, 0, 1});
            } else if (i >= fill) {
                out.push_back({ChartPathShape{glyph}, ChartInk::track, 0, 1});
            } else {
                // The complete glyph goes down in track ink first, and the clipped series copy
                // then covers its left part.
                out.push_back({ChartPathShape{glyph}, ChartInk::track, 0, 1});
                const QRectF bounds = glyph.boundingRect();
                const QRectF box = QRectF(cell.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
                // The cut is measured across the glyph's own bounds, not its box, so the blank
                // sides of a narrow glyph do not count. With bounds from 20 to 70 and 0.7 to fill,
                // the clip ends at 55.
                const QRectF clip(QPointF(box.left(), box.top()),
                                  QPointF(bounds.left() + (fill - i) * bounds.width(), box.bottom()));
                out.push_back({ChartPathShape{glyph, false, 1, false, clip}, ChartInk::series, 0, 1});
            }
        }
    }
    return clampChartText(std::move(out), frame.size);
}

}  // namespace vd
