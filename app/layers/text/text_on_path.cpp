/*
 * Lays text along the first contour of a path and paints it there one grapheme cluster at a time.
 * layoutTextOnPath() measures each cluster, placeClusters() turns the advances into distances
 * along the contour, and the tangent at each distance gives position and angle. Measuring and
 * rendering both go through that layout, so the reported bounds match the glyphs painted.
 * Rendering computes it once and repaints the same glyphs for shadow, outline, fill and gradient
 * runs, in that order.
 */
#include "layers/text/text_on_path.h"

#include "core/geometry/path_metric.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"
#include "core/fill/fill_style.h"
#include "layers/text/text_span_builder.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace vd {
namespace {

constexpr double kNoWidthLimit = std::numeric_limits<double>::infinity();

// hasLine tells a cluster that produced no line from one whose ascent and descent are really zero;
// callers then choose a fallback.
struct Metrics {
    double width, ascent, descent;
    bool hasLine;
};

// A run's letter spacing is added once to the advance; the cluster is laid out without it.
TextStyle withoutSpacing(TextStyle style) {
    // Left in place, the spacing would be counted twice: once in the measured width and once in
    // the advance.
    style.letterSpacing.reset();
    return style;
}

Paragraph clusterParagraph(const QString& text, const TextStyle& style) {
    ParagraphStyle paragraph;
    // One line and no width limit, so a cluster never breaks and its longest line is its width.
    paragraph.maxLines = 1;
    Paragraph painter(TextSpan{withoutSpacing(style), text, {}}, paragraph);
    painter.layout(kNoWidthLimit);
    return painter;
}

Metrics measure(const QString& text, const TextStyle& style) {
    const Paragraph painter = clusterParagraph(text, style);
    if (painter.lineCount() == 0) return {painter.longestLine(), 0, 0, false};
    const LineMetrics& line = painter.lines().front();
    return {painter.longestLine(), line.ascent, line.descent, true};
}

// Stops at the first run starting past the offset, so the runs must be sorted by start. A run
// without its own spacing takes the layer's, as does text between runs.
double spacingAt(const TextStyleRuns& runs, qsizetype offset, double layerSpacing) {
    for (const TextStyleRun& run : runs) {
        if (run.s > offset) break;
        if (offset < run.e) return run.letterSpacing.value_or(layerSpacing);
    }
    return layerSpacing;
}

TextStyle pathBaseStyle(const TextLayer& layer) {
    const TextLayerFields& f = layer.fields();
    // The line height is left out because every cluster is a line of its own, placed by
    // pathBoxTop().
    return baseTextStyleFor(f.fontFamily, f.fontStyle, f.fontWeight, f.fontSize, f.letterSpacing, std::nullopt,
                            f.lineThrough, f.underline);
}

// What one paint pass varies over a fixed layout: the colours, the runs that style the glyphs and,
// for a gradient run, the single run to paint.
struct GlyphPass {
    SpanPass pass;
    TextStyleRuns runs;
    std::optional<TextStyleRun> solo;
};

void paintGlyphs(Canvas& canvas, const PathTextLayout& layout, const TextStyle& base, const GlyphPass& glyphPass) {
    for (const PositionedGlyph& glyph : layout.glyphs) {
        const TextStyle style = resolveStyleAt(glyphPass.runs, glyph.textOffset, base, glyphPass.pass, glyphPass.solo);
        const Paragraph painter = clusterParagraph(glyph.text, style);
        canvas.save();
        // Moving before turning makes the path point the pivot. The paragraph is then drawn in the
        // glyph's own axes, with boxTop measured across the path.
        canvas.translate(glyph.position.x(), glyph.position.y());
        canvas.rotate(glyph.angle);
        canvas.drawParagraph(painter, QPointF(0, glyph.boxTop));
        canvas.restore();
    }
}

bool emptyRect(const QRectF& r) { return !(r.left() < r.right() && r.top() < r.bottom()); }

// Paints the glyphs into a layer over the rectangle and shades them with the gradient.
void shaded(Canvas& canvas, const QRectF& rect, const GradientFill& gradient, const auto& paintInside) {
    // Here the same rectangle bounds the layer and spans the gradient, unlike in the box painter,
    // which adds ink reach.
    canvas.saveLayer(rect, Paint{});
    paintInside();
    Paint shader = runFillShaderPaint(gradient, rect);
    shader.blendMode = BlendMode::srcIn;
    canvas.drawRect(rect, shader);
    canvas.restore();
}

}  // namespace

// A layer without a path yields an empty one, which layoutTextOnPath() answers with an empty
// layout.
PathTextRequest PathTextRequest::of(const TextLayer& layer) {
    const TextLayerFields& f = layer.fields();
    return PathTextRequest{f.textAlign, f.pathBaseline, f.content,       f.flipPath,        f.fontFamily,
                           f.fontStyle, f.fontSize,     f.letterSpacing, f.pathStartOffset, f.fontWeight,
                           f.textPath.value_or(VectorPath{}), f.runs};
}

// With ascent 12 and descent 4 the box top is -16 for above, 0 for below and -12 otherwise, which
// puts the baseline on the path.
double pathBoxTop(PathBaseline baseline, double ascent, double descent) {
    switch (baseline) {
        case PathBaseline::above: return -(ascent + descent);
        case PathBaseline::below: return 0;
        default: return -ascent;
    }
}

std::vector<PlacedCluster> placeClusters(const std::vector<ClusterAdvance>& clusters, double length, bool closed,
                                         TextAlign align, double startOffset, bool flip) {
    double total = 0;
    for (const ClusterAdvance& c : clusters) total += c.advance;
    // The room left over decides the alignment: on a length of 100 with 60 of text, centre shifts
    // by 20, right and end by 40, the rest by 0. Text longer than the path makes it negative.
    double shift = length - total;
    if (align == TextAlign::center)
        shift /= 2;
    else if (align != TextAlign::right && align != TextAlign::end)
        shift = 0;
    const double start = startOffset + shift;
    std::vector<PlacedCluster> placed;
    double w = start;
    for (size_t i = 0; i < clusters.size(); w += clusters[i].advance, ++i) {
        double distance = w;
        if (closed) {
            // Stops after one lap, measured from the start and not from zero, so the text does not
            // run over its own beginning.
            if (w - start >= length) break;
            // fmod keeps the sign of its argument, so the length is added and the remainder taken
            // again: -10 on a length of 100 becomes 90.
            distance = std::fmod(std::fmod(w, length) + length, length);
        } else if (w < 0 || w > length) {
            // On an open path only the point where a cluster begins is tested. One starting before
            // the path is dropped while later ones may still fit, and the last may hang past the
            // end.
            continue;
        }
        if (flip) {
            distance = length - distance;
            // Mirroring turns distance 0 into the full length, which on a closed contour is the
            // same point; the wrap brings it back to 0.
            if (closed) distance = std::fmod(std::fmod(distance, length) + length, length);
        }
        if (!closed) distance = std::clamp(distance, 0.0, length);
        placed.push_back({i, distance});
    }
    return placed;
}

PathTextLayout layoutTextOnPath(const PathTextRequest& r) {
    if (r.text.isEmpty() || r.path.anchors.size() < 2) return {};
    const std::vector<PathMetric> contours = computePathMetrics(r.path.toUiPath());
    // The negated comparison also turns away a NaN length. Past this point the length is positive,
    // as the fmod calls in placeClusters() need.
    if (contours.empty() || !(contours.front().length() > 0)) return {};
    const PathMetric& contour = contours.front();
    const double length = contour.length();
    // No letter spacing goes into this style; it is added to each advance below.
    const TextStyle base = baseTextStyleFor(r.fontFamily, r.fontStyle, r.fontWeight, r.fontSize);
    // The whole text is measured once so that, without runs, all clusters share one ascent and
    // descent and their boxes line up. If there is no line, a size of 20 gives 16 and 4.
    const Metrics whole = measure(r.text, base);
    const double a = whole.hasLine ? whole.ascent : 0.8 * r.fontSize;
    const double d = whole.hasLine ? whole.descent : 0.2 * r.fontSize;

    std::vector<PositionedGlyph> clusters;
    std::vector<ClusterAdvance> advances;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, r.text);
    qsizetype from = 0;
    // The finder returns -1 after the last boundary, which ends the loop.
    for (qsizetype to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary()) {
        const QString cluster = r.text.mid(from, to - from);
        // A line feed or carriage return standing alone takes no room on the path. The offset
        // still moves past it, so textOffset keeps matching the positions used by the runs.
        if (cluster == QStringLiteral("\n") || cluster == QStringLiteral("\r")) continue;
        const TextStyle style = r.runs.empty() ? base : resolveStyleAt(r.runs, from, base);
        const double spacing = r.runs.empty() ? r.letterSpacing : spacingAt(r.runs, from, r.letterSpacing);
        const Metrics m = measure(cluster, style);
        PositionedGlyph glyph{cluster, {}, 0, m.width + spacing, from, pathBoxTop(r.pathBaseline, a, d), a + d};
        // Runs can change the size, so each cluster then gets a box from its own metrics; one
        // without a line keeps the shared box.
        if (!r.runs.empty() && m.hasLine) {
            glyph.boxTop = pathBoxTop(r.pathBaseline, m.ascent, m.descent);
            glyph.boxHeight = m.ascent + m.descent;
        }
        advances.push_back({from, glyph.advance});
        clusters.push_back(std::move(glyph));
    }
    if (clusters.empty()) return {};
    PathTextLayout layout;
    // Clusters may have been dropped, so the placed index is needed to find the right one.
    for (const PlacedCluster& placed :
         placeClusters(advances, length, r.path.closed, r.textAlign, r.startOffset, r.flipPath)) {
        const std::optional<PathTangent> tangent = contour.tangentAt(placed.distance);
        if (!tangent) continue;
        PositionedGlyph glyph = clusters[placed.index];
        glyph.position = tangent->position;
        // Flipped text walks the contour backwards, and the half turn makes each glyph face that
        // way: a tangent pointing along +x gives 0, or pi when flipped.
        glyph.angle = std::atan2(tangent->vector.y(), tangent->vector.x()) + (r.flipPath ? M_PI : 0);
        layout.glyphs.push_back(std::move(glyph));
    }
    if (layout.glyphs.empty()) return {};
    layout.bounds = envelopeOfGlyphs(layout.glyphs);
    return layout;
}

QRectF envelopeOfGlyphs(const std::vector<PositionedGlyph>& glyphs) {
    if (glyphs.empty()) return {};
    // Starting from the infinities lets the first corner set every edge. The early return above
    // keeps them from escaping when there are no glyphs.
    double left = kNoWidthLimit, top = kNoWidthLimit, right = -kNoWidthLimit, bottom = -kNoWidthLimit;
    for (const PositionedGlyph& g : glyphs) {
        const double c = std::cos(g.angle), s = std::sin(g.angle);
        for (const QPointF corner : {QPointF(0, g.boxTop), QPointF(g.advance, g.boxTop),
                                     QPointF(g.advance, g.boxTop + g.boxHeight), QPointF(0, g.boxTop + g.boxHeight)}) {
            // Turns the corner by the glyph's angle and then moves it to the path point, the same
            // transform paintGlyphs() applies through the canvas.
            const QPointF p(g.position.x() + corner.x() * c - corner.y() * s,
                            g.position.y() + corner.x() * s + corner.y() * c);
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF measurePathTextBounds(const TextLayer& layer) {
    const PathTextLayout layout = layoutTextOnPath(PathTextRequest::of(layer));
    if (!layout.glyphs.empty()) return layout.bounds;
    const QRectF path = layer.fields().textPath ? layer.fields().textPath->toUiPath().boundingRect() : QRectF();
    // A straight horizontal path has no height and so counts as empty; the unit rectangle keeps
    // the result from having zero area.
    return emptyRect(path) ? QRectF(0, 0, 1, 1) : path;
}

void renderTextOnPath(const TextLayer& layer, Canvas& canvas) {
    const TextLayerFields& f = layer.fields();
    const PathTextLayout layout = layoutTextOnPath(PathTextRequest::of(layer));
    if (layout.glyphs.empty()) return;
    const QRectF bounds = layout.bounds;
    const TextStyle base = pathBaseStyle(layer);
    // Shadow and outline use runs stripped of fills, so a run keeps its font and size there but
    // not its colour.
    const TextStyleRuns plainRuns = runsWithoutFill(f.runs);
    if (layer.hasShadow()) {
        TextStyle shadowed = base;
        shadowed.shadows = std::vector<TextShadow>{{f.shadowColor, f.shadowOffset,
                                                    f.shadowBlurRadius > 0 ? f.shadowBlurRadius * 0.57735 + 0.5 : 0}};
        paintGlyphs(canvas, layout, shadowed, {{RunFillMode::normal, f.shadowColor, {}, {}}, plainRuns, {}});
    }
    if (f.strokeWidth && *f.strokeWidth > 0 && f.strokeStyle) {
        Paint stroke = Paint::stroke(f.strokeStyle->solid() ? f.strokeStyle->solid()->color : 0xFFFFFFFFu, *f.strokeWidth);
        stroke.strokeJoin = StrokeJoin::round;
        if (const GradientFill* gradient = f.strokeStyle->gradient()) {
            if (!emptyRect(bounds))
                shaded(canvas, bounds, *gradient, [&] {
                    paintGlyphs(canvas, layout, base, {{RunFillMode::normal, {}, stroke, {}}, plainRuns, {}});
                });
        } else {
            paintGlyphs(canvas, layout, base, {{RunFillMode::normal, {}, stroke, {}}, plainRuns, {}});
        }
    }
    if (const GradientFill* gradient = f.fillStyle.gradient()) {
        // An area is needed to spread the gradient over. This return also skips the gradient runs
        // at the end.
        if (emptyRect(bounds)) return;
        // When runs carry fills of their own, the base pass uses a separate mode, and those runs
        // are painted afterwards, outside the layer, where srcIn cannot recolour them.
        const RunFillMode mode = runsCarryFill(f.runs) ? RunFillMode::layerGradientBase : RunFillMode::normal;
        shaded(canvas, bounds, *gradient,
               [&] { paintGlyphs(canvas, layout, base, {{mode, 0xFFFFFFFFu, {}, {}}, f.runs, {}}); });
        if (runsCarrySolidFill(f.runs))
            paintGlyphs(canvas, layout, base, {{RunFillMode::solidRunsOnly, 0xFFFFFFFFu, {}, {}}, f.runs, {}});
    } else {
        const std::uint32_t colour = f.fillStyle.solid() ? f.fillStyle.solid()->color : 0xFF000000u;
        // Runs with gradients are left to the loop below, so the solid pass switches mode when
        // there are any.
        const RunFillMode mode = gradientRunsOf(f.runs).empty() ? RunFillMode::normal : RunFillMode::gradientRunsMasked;
        paintGlyphs(canvas, layout, base, {{mode, colour, {}, {}}, f.runs, {}});
    }
    // Each gradient run gets a layer of its own, so its gradient spans only that run's glyphs and
    // not the whole text.
    for (const TextStyleRun& run : gradientRunsOf(f.runs)) {
        std::vector<PositionedGlyph> own;
        for (const PositionedGlyph& g : layout.glyphs)
            if (g.textOffset >= run.s && g.textOffset < run.e) own.push_back(g);
        const QRectF envelope = envelopeOfGlyphs(own);
        // A run whose glyphs all fell off the path, or lie within no area, has nothing to shade.
        if (own.empty() || emptyRect(envelope)) continue;
        shaded(canvas, envelope, *run.fill->gradient(), [&] {
            paintGlyphs(canvas, layout, base, {{RunFillMode::singleRun, 0xFFFFFFFFu, {}, {}}, f.runs, run});
        });
    }
}

}  // namespace vd
