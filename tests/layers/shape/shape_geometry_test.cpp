/*
 * Checks the outlines built for rectangles and stars by probing the finished paths: point
 * containment, bounding boxes, vertex counts and distances from a centre. Rectangles take four
 * radii, four corner styles and two skew angles, while stars take a point count, an inner ratio
 * and two rounding amounts. Out-of-range values are expected to be clamped, and empty boxes to
 * give empty paths. The last test draws a sheet of samples to an image file and asserts just that
 * the file was saved.
 */
#include "layers/shape/shape_geometry.h"
#include "layers/shape/shape_type.h"
#include "support/test_paths.h"

#include <QImage>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Corners of the outline's straight-line vertices (move and line elements).
int vertexCount(const QPainterPath& path) {
    // The line that closes an outline counts as well, so a plain rectangle gives 5: one move and
    // four lines. Curve elements are left out.
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isMoveTo() || path.elementAt(i).isLineTo()) ++count;
    return count;
}

// Samples 401 points along the path and returns the largest gap between a point's distance from
// the centre and the radius. A result near 0 means the path is that circle.
double maxDistanceFrom(const QPainterPath& path, QPointF centre, double radius) {
    double worst = 0;
    for (int i = 0; i <= 400; ++i) {
        const QPointF p = path.pointAtPercent(i / 400.0);
        worst = std::max(worst, std::abs(std::hypot(p.x() - centre.x(), p.y() - centre.y()) - radius));
    }
    return worst;
}

TEST(ShapeGeometry, EmptyRectanglesGiveEmptyOutlines) {
    const RectangleCorners chamfered{{5, 5, 5, 5}, {CornerStyle::chamfer}};
    // The skew of 20 must not give area to a rectangle without width.
    EXPECT_TRUE(buildRectanglePath(QRectF(0, 0, 0, 10), chamfered, 20).isEmpty());
    EXPECT_TRUE(buildRectanglePath(QRectF(0, 0, 10, -1), {}).isEmpty());
    EXPECT_TRUE(buildStarPath(QRectF(0, 0, 10, 0), 5, 0.5, 0, 0).isEmpty());
}

TEST(ShapeGeometry, RadiiClampToHalfTheShorterSide) {
    // The size counts without its sign: the shorter side is 10, so the limit is 5.
    EXPECT_EQ(maxCornerRadiusFor(QRectF(0, 0, 40, -10)), 5.0);
    // Radii of 80 clamp to 50, where the four corners meet and form a full circle. The tolerance
    // of 0.05 leaves room for arcs drawn as Bezier curves.
    const QPainterPath circle = buildRectanglePath(QRectF(0, 0, 100, 100), {{80, 80, 80, 80}});
    EXPECT_LT(maxDistanceFrom(circle, QPointF(50, 50), 50), 0.05);
    // A negative radius counts as 0, so no corner is cut and no curve appears.
    const QPainterPath plain = buildRectanglePath(QRectF(0, 0, 30, 20), {{-4, 0, 0, 0}});
    EXPECT_EQ(plain.boundingRect(), QRectF(0, 0, 30, 20));
    EXPECT_EQ(vertexCount(plain), 5);
}

TEST(ShapeGeometry, ChamferCutsStraightAndRoundCornersStayQuarterCircles) {
    // The first two entries belong to the top-left and top-right corners, as the probes below
    // show; the other two have radius 0.
    const QPainterPath path = buildRectanglePath(
        QRectF(0, 0, 100, 100),
        {{10, 20, 0, 0}, {CornerStyle::chamfer, CornerStyle::round, CornerStyle::round, CornerStyle::round}});
    EXPECT_FALSE(path.contains(QPointF(2, 2)));   // cut off
    EXPECT_TRUE(path.contains(QPointF(6, 6)));    // inside the chamfer line x + y = 10
    EXPECT_FALSE(path.contains(QPointF(98, 2)));  // outside the rounded top-right corner
    // The top-right arc is a quarter circle of radius 20 about (80, 20).
    const QPointF onArc(80 + 20 * std::cos(std::numbers::pi / 4), 20 - 20 * std::sin(std::numbers::pi / 4));
    // The arc point is about (94.14, 5.86). A step of 0.2 on both axes towards the centre must
    // land inside and the same step outwards must land outside, which holds the arc to within
    // about 0.3.
    EXPECT_TRUE(path.contains(onArc - QPointF(0.2, -0.2)));
    EXPECT_FALSE(path.contains(onArc + QPointF(0.2, -0.2)));
    // With radius 0 the corner stays sharp although its style is round.
    EXPECT_TRUE(path.contains(QPointF(99, 99)));
}

TEST(ShapeGeometry, InvertedCornerNotchesInwards) {
    const QPainterPath path = buildRectanglePath(
        QRectF(0, 0, 100, 100),
        {{20, 0, 0, 0}, {CornerStyle::inverted, CornerStyle::round, CornerStyle::round, CornerStyle::round}});
    // (5, 5) lies about 7.1 from the corner, under the radius of 20. (18, 18) is about 25.5 away
    // and (25, 2) about 25.1, so both stay in the shape.
    EXPECT_FALSE(path.contains(QPointF(5, 5)));   // inside the notch's circle about the corner
    EXPECT_TRUE(path.contains(QPointF(18, 18)));  // beyond it
    EXPECT_TRUE(path.contains(QPointF(25, 2)));
}

TEST(ShapeGeometry, SkewShiftsEdgesAboutTheCentre) {
    // The shift is the distance from the centre line times the tangent of the angle. At 45 degrees
    // and half a height of 20, the top edge moves 20 left and the bottom edge 20 right.
    const QPainterPath parallelogram = buildRectanglePath(QRectF(0, 0, 100, 40), {}, 45);
    EXPECT_NEAR(parallelogram.boundingRect().left(), -20, 1e-9);
    EXPECT_NEAR(parallelogram.boundingRect().right(), 120, 1e-9);
    EXPECT_TRUE(parallelogram.contains(QPointF(115, 39)));  // bottom edge moved right
    // At y = 38 the left edge has moved to x = 18, so x = 2 is outside.
    EXPECT_FALSE(parallelogram.contains(QPointF(2, 38)));
    // The second angle shears vertically: half the width is 20, so the left edge rises by 20 and
    // the right edge drops by 20. At x = 39 the bottom lies at 119.
    const QPainterPath sheared = buildRectanglePath(QRectF(0, 0, 40, 100), {}, 0, 45);
    EXPECT_NEAR(sheared.boundingRect().top(), -20, 1e-9);
    EXPECT_TRUE(sheared.contains(QPointF(39, 115)));  // right edge moved down
}

TEST(ShapeGeometry, StarsClampTheirPointsAndRoundOnlyWhatIsAsked) {
    const QRectF box(0, 0, 100, 100);
    // A star has a tip and a notch per point, plus the closing vertex. 2 points are raised to 3,
    // giving 7, and 25 are cut to 20, giving 41.
    EXPECT_EQ(vertexCount(buildStarPath(box, 2, 0.5, 0, 0)), 2 * 3 + 1);
    EXPECT_EQ(vertexCount(buildStarPath(box, 25, 0.5, 0, 0)), 2 * 20 + 1);
    const QPainterPath sharp = buildStarPath(box, 5, 0.5, 0, 0);
    EXPECT_NEAR(sharp.boundingRect().top(), 0, 1e-9);  // the top tip touches the ellipse
    const QPainterPath roundTips = buildStarPath(box, 5, 0.5, 1, 0);
    // Rounding cuts the tip back, so the top falls clear of the box edge.
    EXPECT_GT(roundTips.boundingRect().top(), 1);
    const QPainterPath roundNotches = buildStarPath(box, 5, 0.5, 0, 1);
    // Rounding the notches must leave the tips at full reach.
    EXPECT_NEAR(roundNotches.boundingRect().top(), 0, 1e-9);
    // Inner ratio 1 gives the regular 10-gon inscribed in the circle.
    const QPainterPath polygon = buildStarPath(box, 5, 1, 0, 0);
    // Elements 0 to 9 are the ten corners; the closing one is left out.
    for (int i = 0; i < 10; ++i) {
        const QPointF v = polygon.elementAt(i);
        EXPECT_NEAR(std::hypot(v.x() - 50, v.y() - 50), 50, 1e-9);
    }
}

TEST(ShapeGeometry, NamesAndTexts) {
    EXPECT_EQ(cornerStyleFromName("chamfer"), CornerStyle::chamfer);
    // Names are case-sensitive, and an unknown name or a JSON value that is no string falls back
    // to round.
    EXPECT_EQ(cornerStyleFromName("Chamfer"), CornerStyle::round);
    EXPECT_EQ(cornerStyleFromJson(Json(3)), CornerStyle::round);
    EXPECT_EQ(toString(CornerStyle::inverted), "CornerStyle.inverted");
    EXPECT_EQ(toString(ShapeType::star), "ShapeType.star");
    EXPECT_EQ(shapeTypeFromName("ellipse"), ShapeType::ellipse);
    // An unknown shape type has no fallback and gives nothing, unlike a corner style.
    EXPECT_FALSE(shapeTypeFromName("line"));
}

// Draws a sheet of outlines for a person to look at; the checks above hold the behaviour.
TEST(ShapeGeometry, RendersASheet) {
    QImage image(480, 240, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(70, 110, 200));
    painter.setPen(QPen(Qt::black, 1.5));
    // Outlines are built at the origin and moved into their cell, so placement has no part in the
    // geometry.
    const auto at = [&](double x, double y, const QPainterPath& path) { painter.drawPath(path.translated(x, y)); };
    at(10, 10, buildRectanglePath(QRectF(0, 0, 100, 100), {{10, 30, 0, 50}}));
    at(130, 10,
       buildRectanglePath(QRectF(0, 0, 100, 100),
                          {{25, 25, 25, 25},
                           {CornerStyle::inverted, CornerStyle::chamfer, CornerStyle::round, CornerStyle::inverted}}));
    at(270, 10, buildRectanglePath(QRectF(0, 0, 80, 100), {{15, 15, 15, 15}}, 20, 10));
    at(370, 10, buildStarPath(QRectF(0, 0, 100, 100), 5, 0.45, 0.4, 0.2));
    at(10, 130, buildStarPath(QRectF(0, 0, 160, 100), 8, 0.7, 0, 0));
    at(200, 130, buildStarPath(QRectF(0, 0, 100, 100), 3, 0.2, 1, 1));
    at(330, 130, buildRectanglePath(QRectF(0, 0, 100, 100), {{50, 50, 50, 50}}));
    // Painting ends before the image is saved.
    painter.end();
    ASSERT_TRUE(image.save(test::outputDir("layers_shape") + "/shape_geometry_sheet.png"));
}

}  // namespace
}  // namespace vd
