// A frame's mask child: which kinds give an outline and an alpha, and how each border style
// dashes the outline.
#include "layers/group/frame_paint.h"
#include "layers/group/group_records.h"
#include "layers/path/path_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "vector_paint_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vd {
namespace {

// Checks what a frame takes from its mask child and how its border is stroked. The two helpers
// build mask layers, which the tests hand to frameMaskOutline for an optional path and to
// paintFrameMaskAlpha for pixels read back from a canvas. Border cases count the sub-paths of the
// stroke path, then read the paint that goes with it.
LayerCommon frameCommon(QRectF bounds) {
    LayerCommon common;
    common.id = "mask";
    common.bounds = bounds;
    return common;
}

// Bounds stay empty, so the anchors alone give the path its geometry.
PathLayer pathThrough(std::vector<QPointF> points, bool closed) {
    PathLayerFields fields;
    for (QPointF p : points) fields.path.anchors.push_back(PathAnchor{.point = p});
    fields.path.closed = closed;
    return PathLayer(frameCommon({}), fields);
}

TEST(FramePaint, OnlyShapesAndClosedPathsGiveAnOutline) {
    const ShapeLayer oval(frameCommon({0, 0, 100, 50}), {.shapeType = ShapeType::ellipse});
    const auto moved = frameMaskOutline(oval, QTransform::fromTranslate(10, 20));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->boundingRect(), QRectF(10, 20, 100, 50));
    EXPECT_TRUE(frameMaskOutline(pathThrough({{0, 0}, {50, 0}, {50, 50}}, true), {}));
    EXPECT_FALSE(frameMaskOutline(pathThrough({{0, 0}, {50, 0}, {50, 50}}, false), {})) << "an open path";
    EXPECT_FALSE(frameMaskOutline(pathThrough({{0, 0}, {50, 0}}, true), {})) << "two anchors";

    const QImage alpha = test::paintWith([](Canvas& c) {
        paintFrameMaskAlpha(c, ShapeLayer(frameCommon({20, 20, 100, 100}), {.fillStyle = std::nullopt}));
    });
    // The centre of the 20 to 120 box: white and opaque in all four channels although the shape
    // has no fill.
    EXPECT_EQ(alpha.pixel(70, 70), 0xFFFFFFFFu) << "opaque whatever the shape's own fill";
    const QImage none = test::paintWith(
        [](Canvas& c) { paintFrameMaskAlpha(c, pathThrough({{0, 0}, {150, 0}, {150, 150}}, false)); });
    EXPECT_EQ(test::inkCount(none), 0) << "an open path masks everything out";
}

TEST(FramePaint, BorderStylesDashTheOutlineEvenly) {
    // Gives a circumference of 100, so the dash counts below can be worked out by hand.
    const double radius = 100 / (2 * std::numbers::pi);
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), radius, radius);
    // Each dash is a sub-path of its own, so the number of polygons is the number of dashes.
    const auto pieces = [&](FrameBorderStyle style, double width) {
        return frameBorderStrokePath(FrameBorder{style, width, 0xFF000000u}, circle).toSubpathPolygons().size();
    };
    // The period is twice the width: 100 / 8 = 12.5 goes up to 13, and 100 / 12 = 8.33 below goes
    // down to 8.
    EXPECT_EQ(pieces(FrameBorderStyle::dotted, 4), 13u) << "round(100 / 8)";
    EXPECT_EQ(pieces(FrameBorderStyle::dashed, 2), 8u) << "round(100 / (8 + 4))";
    EXPECT_EQ(pieces(FrameBorderStyle::shortDashed, 2), 16u) << "round(100 / (4 + 2.4))";
    // A solid border returns the outline itself, with no dash step in between.
    EXPECT_EQ(frameBorderStrokePath(FrameBorder{FrameBorderStyle::solid, 2, 0}, circle), circle);
    EXPECT_EQ(frameBorderPaint({FrameBorderStyle::dotted, 4, 0xFF102030u}).strokeCap, StrokeCap::round);
    const Paint dashed = frameBorderPaint({FrameBorderStyle::dashed, 4, 0xFF102030u});
    EXPECT_EQ(dashed.strokeCap, StrokeCap::butt);
    EXPECT_EQ(dashed.strokeWidth, 4);
    EXPECT_EQ(dashed.color, 0xFF102030u);
}

}  // namespace
}  // namespace vd
