/*
 * Walks the shape list in order and turns each shape into canvas calls, so later shapes cover
 * earlier ones. An ink is first resolved to a fill from the style; rounded rectangles and paths
 * then get a paint fitted to their bounds, while text is reduced to one flat colour and laid out
 * when the recording plays.
 */
#include "engine/generators/chart/chart_painter.h"

#include "core/fill/fill_paint.h"
#include "engine/generators/chart/chart_text.h"
#include "engine/generators/generator/fill_paint.h"
#include "framework/canvas/canvas.h"
#include "framework/values/argb.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vd {
namespace {

constexpr double kGridAlpha = 0.18;

// A gradient label colour lends its first stop to grid lines; one without stops draws none.
uint32_t gridColor(const FillStyle& label) {
    const std::optional<uint32_t> flat = flatColourOf(label);
    return flat ? argbScaleAlpha(*flat, kGridAlpha) : 0u;
}

// The offset from the anchor point to the text's top left corner. Right and bottom anchors are the
// starting values and the tests override them: a 40 by 10 text anchored at `center` moves by (-20,
// -5).
QPointF anchorShift(ChartAnchor anchor, double w, double h) {
    double dx = -w;
    if (anchor == ChartAnchor::topLeft || anchor == ChartAnchor::centerLeft || anchor == ChartAnchor::bottomLeft)
        dx = 0;
    if (anchor == ChartAnchor::topCenter || anchor == ChartAnchor::center || anchor == ChartAnchor::bottomCenter)
        dx = -w / 2;
    double dy = -h;
    if (anchor == ChartAnchor::topLeft || anchor == ChartAnchor::topCenter || anchor == ChartAnchor::topRight) dy = 0;
    if (anchor == ChartAnchor::centerLeft || anchor == ChartAnchor::center || anchor == ChartAnchor::centerRight)
        dy = -h / 2;
    return {dx, dy};
}

void drawText(Canvas& canvas, const ChartTextShape& text, const FillStyle& fill, double opacity,
              const std::string& family) {
    const uint32_t color = argbScaleAlpha(fillColor(fill), opacity);
    // Laid out once, where the recording plays: a layout's glyphs belong to the font cache of the
    // thread that made it, and the recording thread need not wait for any.
    canvas.drawDeferred([text, color, family](Canvas& c) {
        const Paragraph paragraph =
            buildChartParagraph(text.text, family, color, text.weight, text.fontSize, text.maxWidth);
        // Anchoring uses the width the text really takes, not the layout's limit, so a short
        // centred label with a large `maxWidth` still sits on its point. The inner `max` keeps the
        // clamp's bounds in order when `maxWidth` is negative.
        const double w = std::clamp(chartTextNaturalWidth(paragraph), 0.0, std::max(0.0, text.maxWidth));
        c.drawParagraph(paragraph, text.at + anchorShift(text.anchor, w, paragraph.height()));
    });
}

// Turning applies to linear gradients alone; other fills come back as they are. The change is made
// on a copy because the palette's own fill is shared by other shapes.
FillStyle turned(const FillStyle& fill, double turn) {
    const GradientFill* gradient = fill.gradient();
    if (turn == 0 || !gradient || gradient->type != GradientType::linear) return fill;
    GradientFill copy = *gradient;
    copy.angle += turn;
    return copy;
}

}  // namespace

FillStyle chartFillFor(ChartInk ink, int seriesIndex, const ChartStyleSpec& style) {
    switch (ink) {
        case ChartInk::series:
            return style.paletteAt(seriesIndex);
        case ChartInk::track:
            return style.track;
        case ChartInk::label:
            return style.labelColor;
        case ChartInk::grid:
            return SolidFill{gridColor(style.labelColor)};
        case ChartInk::onSeries:
            // The ink is chosen against the fill of the same series, so a label drawn on a slice
            // must carry that slice's index.
            return SolidFill{chartInkOn(fillColor(style.paletteAt(seriesIndex)))};
    }
    return style.labelColor;
}

void paintChartGeometry(Canvas& canvas, const ChartGeometry& geometry, const ChartStyleSpec& style) {
    for (const ChartShape& shape : geometry.shapes) {
        const FillStyle fill = chartFillFor(shape.ink, shape.seriesIndex, style);
        if (const auto* rrect = std::get_if<ChartRRectShape>(&shape.kind)) {
            canvas.drawRRect(rrect->rrect,
                             fillPaint(turned(fill, rrect->gradientTurn), rrect->rrect.rect, shape.opacity));
        } else if (const auto* path = std::get_if<ChartPathShape>(&shape.kind)) {
            // The bounds are those of the whole path even when a clip follows, so the gradient on
            // a partly filled glyph lines up with the one on a full glyph.
            Paint paint = fillPaint(fill, path->path.boundingRect(), shape.opacity);
            if (path->stroke) {
                paint.style = PaintStyle::stroke;
                paint.strokeWidth = path->strokeWidth;
                paint.strokeJoin = StrokeJoin::round;
                paint.strokeCap = path->roundCap ? StrokeCap::round : StrokeCap::butt;
            }
            if (path->clip) {
                // Save and restore confine the clip to this shape; without them it would also cut
                // the shapes that follow.
                canvas.save();
                canvas.clipRect(*path->clip);
                canvas.drawPath(path->path, paint);
                canvas.restore();
            } else {
                canvas.drawPath(path->path, paint);
            }
        } else {
            drawText(canvas, std::get<ChartTextShape>(shape.kind), fill, shape.opacity, style.fontFamily);
        }
    }
}

}  // namespace vd
