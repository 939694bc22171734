// Lines, paths, arrow caps and tapered arrows: sample counts, shaft widths, fallbacks to the
// plain stroke, cap shapes and colours, shortened strokes, holes and fill rules.
#include "layers/line/arrow_cap_painter.h"
#include "layers/line/line_layer.h"
#include "layers/line/tapered_arrow.h"
#include "layers/path/path_layer.h"
#include "vector_paint_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

// Checks how lines, arrow caps, tapered arrows and paths turn into outlines and pixels. Small
// builders wrap field structs into layers; a test then either reads the built path directly or
// renders the layer and probes pixels. Many probes sit a few pixels off the line's axis, beyond
// half the stroke width, so that only a cap can ink them.
LineLayer lineOf(LineLayerFields fields) {
    LayerCommon common;
    common.id = "line";
    return LineLayer(common, fields);
}

// The shaft's half-width at each end of a straight arrow along +x: the outline's first point
// sits at the tail, the widest at the neck.
std::pair<double, double> tailAndNeckHalf(const QPainterPath& path) {
    double neck = 0;
    // The shaft has to be the first sub-path. The arrow runs along y 0, so a point's y is its
    // distance from the axis and needs no further arithmetic.
    const QPolygonF shaft = path.toSubpathPolygons().front();
    for (const QPointF& p : shaft) neck = std::max(neck, p.y());
    return {shaft.front().y(), neck};
}

TEST(TaperedArrow, SamplesWidthsAndFallbacks) {
    EXPECT_EQ(taperSampleCountFor({0, 0}, {100, 0}, std::nullopt), 96);
    // From start to control runs +100 and from control to end -50, so the curve doubles back on
    // itself and gets twice the 96 samples of a straight line.
    EXPECT_EQ(taperSampleCountFor({0, 0}, {50, 0}, QPointF(100, 0)), 192) << "the legs point opposite ways";
    EXPECT_EQ(sampleBaseCurve({0, 0}, {100, 0}, std::nullopt, 96).size(), 96u);

    const auto arrow = [](double taper, double length = 200, double head = 16, double headWidth = 16,
                          double stroke = 10) {
        // The order inside the braces is head length, head width, stroke width, taper.
        return buildTaperedArrowPath({0, 0}, {length, 0}, std::nullopt, {head, headWidth, stroke, taper});
    };
    const auto one = arrow(1);
    ASSERT_TRUE(one);
    const auto [tail, neck] = tailAndNeckHalf(*one);
    // At taper 1 the tail is 0.12 of the neck, about 0.536, and the neck's half-width of 4.464 is
    // a little under half the stroke of 10.
    EXPECT_NEAR(tail, 0.12 * 4.464, 1e-6);
    EXPECT_NEAR(neck, 4.464, 1e-6);
    // Taper is held to the range 0 to 1: 3 gives the same outline as 1, and -1 the same as 0.
    EXPECT_EQ(arrow(3)->toFillPolygons(), one->toFillPolygons());
    EXPECT_EQ(arrow(-1)->toFillPolygons(), arrow(0)->toFillPolygons());
    // At taper 0 the tail is as wide as the neck.
    EXPECT_NEAR(tailAndNeckHalf(*arrow(0)).first, 4.464, 1e-6);
    // A length of 20 is refused although the head takes only 16 of it, so a longer shaft than the
    // remaining 4 is required.
    EXPECT_FALSE(arrow(1, 20)) << "too short for its head";
    EXPECT_FALSE(arrow(1, 200, 16, 10, 12)) << "head narrower than the stroke";

    // Too short or too narrow: the layer falls back to the plain stroke and its triangle cap.
    const LineLayer shortLine = lineOf({.start = {20, 100},
                                        .end = {40, 100},
                                        .strokeStyle = FillStyle(SolidFill{0xFF000000u}),
                                        .strokeWidth = 4,
                                        .endCap = ArrowCap::triangle,
                                        .taper = 1});
    EXPECT_TRUE(shortLine.rendersAsTaperedArrow());
    EXPECT_FALSE(shortLine.taperedPath());
    const QImage image = test::renderBody(shortLine);
    // Four pixels below the axis, while the stroke reaches only 2, so ink here can come only from
    // the cap.
    EXPECT_EQ(qAlpha(image.pixel(28, 104)), 255) << "the triangle cap is drawn";
}

TEST(TaperedArrow, OnATightCurveStaysWithinTheCurvature) {
    // The stroke's half-width of 15 is large against the sharp bend between two ends only 40
    // apart. The arrow must still be built, and must not collapse to a sliver.
    const auto path = buildTaperedArrowPath({0, 0}, {0, 40}, QPointF(60, 20), {16, 40, 30, 0});
    ASSERT_TRUE(path);
    EXPECT_GT(path->boundingRect().width(), 20);
}

TEST(ArrowCaps, ShapesFollowTheKind) {
    struct Case {
        ArrowCap cap;
        QRect expected;
    };
    // Tip (100, 100), line running off to the right.
    const Case cases[] = {
        {ArrowCap::dot, QRect(92, 92, 16, 16)},
        {ArrowCap::square, QRect(92, 92, 16, 16)},
        {ArrowCap::triangle, QRect(100, 92, 16, 16)},
    };
    for (const Case& c : cases) {
        const QImage image = test::paintWith([&](Canvas& canvas) {
            // The direction (1, 0) points from the tip back into the line, not the way the arrow
            // points.
            drawArrowCap(canvas, {c.cap, 16, 16}, 0xFF000000u, {100, 100}, {1, 0}, 2);
        });
        const QRect box = test::inkBox(image);
        // One pixel of slack on each side allows for antialiased edges.
        EXPECT_LE(std::abs(box.left() - c.expected.left()), 1) << arrowCapName(c.cap);
        EXPECT_LE(std::abs(box.right() - c.expected.right()), 1) << arrowCapName(c.cap);
        EXPECT_LE(std::abs(box.top() - c.expected.top()), 1) << arrowCapName(c.cap);
        EXPECT_LE(std::abs(box.bottom() - c.expected.bottom()), 1) << arrowCapName(c.cap);
    }
    const QImage dot = test::paintWith(
        [](Canvas& canvas) { drawArrowCap(canvas, {ArrowCap::dot, 16, 40}, 0xFF000000u, {100, 100}, {1, 0}, 2); });
    // The cap is given as 16 by 40, yet the disc has radius 8, about 201 pixels: a dot takes its
    // size from the length and ignores the width.
    EXPECT_NEAR(test::inkCount(dot), 3.14159 * 64, 8) << "a circle of radius 8";
    const QImage none = test::paintWith(
        [](Canvas& canvas) { drawArrowCap(canvas, {ArrowCap::dot, 16, 16}, 0xFF000000u, {100, 100}, {0, 0}, 2); });
    EXPECT_EQ(test::inkCount(none), 0) << "no direction, no cap";
}

TEST(LinePaint, StrokesCapsAndShortening) {
    LineLayerFields fields{.start = {0, 0},
                           .end = {10, 0},
                           .strokeStyle = FillStyle(SolidFill{0xFF000000u}),
                           .strokeWidth = 2,
                           .startCap = ArrowCap::triangle,
                           .endCap = ArrowCap::triangle};
    const QPainterPath stroked = lineOf(fields).buildStrokePath();
    // Each triangle cap takes 9.5 off its own end. On a line of length 10 the start moves to 9.5
    // and the end to 10 - 9.5 = 0.5, with no clamp where they meet.
    EXPECT_DOUBLE_EQ(stroked.elementAt(0).x, 9.5);
    EXPECT_DOUBLE_EQ(stroked.elementAt(1).x, 0.5) << "each end is shortened by itself and they pass";

    fields = {.start = {40, 100},
              .end = {160, 100},
              .strokeStyle = FillStyle(GradientFill{.stops = {{0xFF00FF00u, 0}, {0xFFFF0000u, 1}}, .angle = 0}),
              .strokeWidth = 4,
              .startCap = ArrowCap::dot,
              .endCap = ArrowCap::square};
    const QImage gradient = test::renderBody(lineOf(fields));
    // Six pixels below the axis, past the stroke's reach of 2, so this reads the cap alone. Both
    // ends show the first stop's green, though the gradient varies along the line.
    EXPECT_EQ(gradient.pixel(160, 106), 0xFF00FF00u) << "caps take the first stop";
    EXPECT_EQ(gradient.pixel(40, 106), 0xFF00FF00u);

    fields.strokeWidth = 0;
    EXPECT_EQ(test::inkCount(test::renderBody(lineOf(fields))), 0) << "width 0 draws nothing, caps included";
}

PathLayer pathOf(PathLayerFields fields) {
    LayerCommon common;
    common.id = "path";
    return PathLayer(common, std::move(fields));
}

// Reversing the corners keeps the same area but flips the winding, which only the non-zero rule
// can tell apart.
VectorPath square(double left, double top, double side, bool clockwise = true) {
    std::vector<QPointF> points{{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
    if (!clockwise) std::reverse(points.begin(), points.end());
    VectorPath path;
    for (QPointF p : points) path.anchors.push_back(PathAnchor{.point = p});
    path.closed = true;
    return path;
}

TEST(PathPaint, HolesFollowTheFillRule) {
    PathLayerFields fields{.path = square(20, 20, 160), .holes = {square(80, 80, 40)},
                           .fillStyle = FillStyle(SolidFill{0xFF000000u})};
    // The point (100, 100) lies inside both squares. Two nested outlines make an even count, so it
    // stays empty.
    EXPECT_EQ(qAlpha(test::renderBody(pathOf(fields)).pixel(100, 100)), 0) << "even-odd punches the hole";
    fields.nonZeroFill = true;
    // Both squares wind the same way and add up to 2, which is not zero.
    EXPECT_EQ(qAlpha(test::renderBody(pathOf(fields)).pixel(100, 100)), 255) << "same winding fills it";
    fields.holes = {square(80, 80, 40, false)};
    // The reversed hole cancels the outer square: 1 - 1 = 0.
    EXPECT_EQ(qAlpha(test::renderBody(pathOf(fields)).pixel(100, 100)), 0) << "opposite winding punches it";
}

TEST(PathPaint, OpenPathsAreCappedAndNeverFilled) {
    VectorPath open;
    open.anchors = {PathAnchor{.point = {40, 100}}, PathAnchor{.point = {160, 100}}};
    PathLayerFields fields{.path = open,
                           .fillStyle = FillStyle(SolidFill{0xFF0000FFu}),
                           .strokeStyle = FillStyle(SolidFill{0xFF000000u}),
                           .strokeWidth = 2,
                           .endCap = ArrowCap::dot,
                           .dash = DashPattern{4, 4}};
    const QImage image = test::renderBody(pathOf(fields));
    // The dash pattern must apply to the stroke only; this point is off the line and inside the
    // dot.
    EXPECT_EQ(image.pixel(160, 106), 0xFF000000u) << "the cap sits at the true end, solid";
    fields.path.closed = true;
    // Closing the path leaves the end cap set in the fields but not drawn, and the stroke reaches
    // just 1 pixel from the axis.
    EXPECT_EQ(qAlpha(test::renderBody(pathOf(fields)).pixel(160, 106)), 0) << "a closed path has no caps";
}

}  // namespace
}  // namespace vd
