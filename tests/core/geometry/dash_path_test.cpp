// Measuring contours and dashing them: fixed patterns, fitted dashes and dots.
#include "core/geometry/dash_path.h"
#include "core/geometry/path_metric.h"
#include "core/geometry/path_shapes.h"

#include "path_text_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace vd {
namespace {

QPainterPath line(double length) {
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(length, 0);
    return path;
}

QPainterPath circleOfCircumference(double circumference) {
    QPainterPath path;
    addCircle(path, {50, 50}, circumference / (2 * std::numbers::pi));
    return path;
}

// (start x, end x) of every dash of a horizontal line.
std::vector<std::pair<double, double>> spans(const QPainterPath& dashes) {
    std::vector<std::pair<double, double>> out;
    for (const PathMetric& dash : computePathMetrics(dashes)) {
        const QPointF a = dash.tangentAt(0)->position;
        const QPointF b = dash.tangentAt(dash.length())->position;
        out.emplace_back(a.x(), b.x());
    }
    return out;
}

using Spans = std::vector<std::pair<double, double>>;

int pieceCount(const QPainterPath& path) {
    int moves = 0;
    for (int i = 0; i < path.elementCount(); ++i) moves += path.elementAt(i).isMoveTo();
    return moves;
}

TEST(PathMetricTest, MeasuresContoursSeparately) {
    QPainterPath path;
    path.addRect(0, 0, 10, 5);
    path.moveTo(100, 100);
    path.moveTo(20, 20);  // a lone move has no length and is left out
    path.lineTo(20, 30);
    addCircle(path, {0, 0}, 10);
    const std::vector<PathMetric> metrics = computePathMetrics(path);
    ASSERT_EQ(metrics.size(), 3u);
    EXPECT_DOUBLE_EQ(metrics[0].length(), 30);
    EXPECT_TRUE(metrics[0].isClosed());
    EXPECT_DOUBLE_EQ(metrics[1].length(), 10);
    EXPECT_FALSE(metrics[1].isClosed());
    // Qt's cubic circle runs about 0.03 % longer than the true circumference.
    EXPECT_NEAR(metrics[2].length(), 20 * std::numbers::pi, 0.02);
    EXPECT_TRUE(metrics[2].isClosed());
}

TEST(PathMetricTest, ExtractsAcrossCornersAndFindsDirections) {
    QPainterPath rect;
    rect.addRect(0, 0, 10, 5);
    const PathMetric perimeter = computePathMetrics(rect).front();
    EXPECT_EQ(test::pathText(perimeter.extractPath(5, 15)), "M5,0 L10,0 L10,5");
    EXPECT_EQ(test::pathText(perimeter.extractPath(-3, 2)), "M0,0 L2,0");
    EXPECT_TRUE(perimeter.extractPath(8, 4).isEmpty());

    const PathTangent down = *perimeter.tangentAt(12);
    EXPECT_EQ(down.position, QPointF(10, 2));
    EXPECT_EQ(down.vector, QPointF(0, 1));

    QPainterPath circle;
    addCircle(circle, {0, 0}, 10);
    const PathMetric round = computePathMetrics(circle).front();
    const QPainterPath quarter = round.extractPath(0, round.length() / 4);
    const QPointF end = quarter.currentPosition();
    EXPECT_NEAR(std::hypot(end.x(), end.y()), 10, 1e-3);
    EXPECT_NEAR(computePathMetrics(quarter).front().length(), round.length() / 4, 1e-3);
    const PathTangent t = *round.tangentAt(round.length() / 8);
    EXPECT_NEAR(t.position.x() * t.vector.x() + t.position.y() * t.vector.y(), 0, 1e-3);  // tangent is perpendicular
}

TEST(DashPathTest, FixedPatternFromTheStart) {
    EXPECT_EQ(spans(dashPath(line(10), 3, 2)), (Spans{{0, 3}, {5, 8}}));
    EXPECT_EQ(spans(dashPath(line(10), 3, -5)), (Spans{{0, 3}, {3, 6}, {6, 9}, {9, 10}}));
    EXPECT_EQ(dashPath(line(10), 0, 2), line(10));
    EXPECT_EQ(dashPath(line(10), -1, 2), line(10));
    // Dashes stay open pieces.
    for (const PathMetric& dash : computePathMetrics(dashPath(line(10), 3, 2))) EXPECT_FALSE(dash.isClosed());
}

TEST(DashPathTest, ClosedContoursStartTheirPatternAtTheirStart) {
    QPainterPath square;
    square.addRect(0, 0, 10, 10);  // perimeter 40: dashes at 0, 7, ..., 35 and a last one cut at 40
    const std::vector<PathMetric> dashes = computePathMetrics(dashPath(square, 5, 2));
    ASSERT_EQ(dashes.size(), 6u);
    EXPECT_NEAR(dashes.back().length(), 5, 1e-9);
    EXPECT_EQ(dashes.front().tangentAt(0)->position, QPointF(0, 0));
}

TEST(EvenDashPathTest, FitsAWholeNumberOfDashesAroundClosedContours) {
    struct Case {
        double dash, gap;
        int count;
    };
    for (const Case c : {Case{6, 4, 10}, Case{6, 5, 9}}) {
        const QPainterPath circle = circleOfCircumference(100);
        const double length = computePathMetrics(circle).front().length();
        const std::vector<PathMetric> dashes = computePathMetrics(evenDashPath(circle, c.dash, c.gap));
        ASSERT_EQ(static_cast<int>(dashes.size()), c.count);
        const double period = length / c.count;
        const double expected = c.dash * length / (c.count * (c.dash + c.gap));
        for (const PathMetric& dash : dashes) {
            EXPECT_NEAR(dash.length(), expected, 1e-3);
            // On the ideal circle: 6 x 100 / 99 for dash 6 and gap 5.
            EXPECT_NEAR(dash.length(), c.dash * 100 / (c.count * (c.dash + c.gap)), 0.005);
        }
        // Successive dashes start one stretched period apart along the circle.
        const QPointF a = dashes[0].tangentAt(0)->position, b = dashes[1].tangentAt(0)->position;
        const double radius = 100 / (2 * std::numbers::pi);
        EXPECT_NEAR(std::hypot(a.x() - b.x(), a.y() - b.y()), 2 * radius * std::sin(period / (2 * radius)), 1e-2);
    }
}

TEST(EvenDashPathTest, DotsAndOpenContours) {
    const QPainterPath circle = circleOfCircumference(100);
    EXPECT_EQ(evenDashPath(circle, 6, 0, true), circle);
    const std::vector<PathMetric> dots = computePathMetrics(evenDashPath(circle, 6, 10, true));
    ASSERT_EQ(dots.size(), 10u);
    for (const PathMetric& dot : dots) EXPECT_NEAR(dot.length(), 0.01, 1e-4);
    // An open contour is dashed as by dashPath; with dots its period is gap + 0.01.
    EXPECT_EQ(spans(evenDashPath(line(10), 3, 2)), (Spans{{0, 3}, {5, 8}}));
    EXPECT_EQ(computePathMetrics(evenDashPath(line(10), 3, 5, true)).size(), 2u);
    EXPECT_EQ(evenDashPath(line(10), 0, 2), line(10));
}

TEST(DashPathTest, PatternsFinerThanTheCapStopAtTwentyThousandPiecesAPath) {
    const QPainterPath dashes = dashPath(line(10), 1e-9, 1e-9);
    EXPECT_EQ(pieceCount(dashes), 20000);
    EXPECT_LT(dashes.currentPosition().x(), 1e-3);
    EXPECT_EQ(pieceCount(evenDashPath(circleOfCircumference(100), 1e-9, 1e-9)), 20000);
    EXPECT_EQ(evenDotCentres(line(10), 1e-9).size(), 20000u);
    // Periods far below any drawable size, as a damaged project file may hold them, end as
    // quickly (the path drops pieces too small to tell from a point).
    for (const double tiny : {1e-300, 5e-324}) {
        SCOPED_TRACE(tiny);
        EXPECT_LE(pieceCount(dashPath(line(10), tiny, tiny)), 20000);
        EXPECT_LE(pieceCount(evenDashPath(circleOfCircumference(100), 1, tiny, true)), 20000);
        EXPECT_EQ(evenDotCentres(line(10), tiny).size(), 20000u);
    }
    // The pieces are the path's, not each contour's: many small contours share them.
    QPainterPath many;
    for (int i = 0; i < 40; ++i) {
        many.moveTo(0, i);
        many.lineTo(10, i);
        addCircle(many, {50, 50 + 10.0 * i}, 4);
    }
    EXPECT_EQ(pieceCount(dashPath(many, 1e-6, 1e-6)), 20000);
    EXPECT_EQ(pieceCount(evenDashPath(many, 1e-6, 1e-6)), 20000);
    EXPECT_EQ(evenDotCentres(many, 1e-6).size(), 20000u);
    // A huge period still gives the one dash from the start.
    EXPECT_EQ(spans(dashPath(line(10), 3, 1e308)), (Spans{{0, 3}}));
    EXPECT_EQ(spans(dashPath(line(10), 1e308, 1e308)), (Spans{{0, 10}}));
}

TEST(EvenDotCentresTest, SpacesDotsAndOffsetsThemToTheLeft) {
    EXPECT_EQ(evenDotCentres(line(10), 5), (std::vector<QPointF>{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_EQ(evenDotCentres(line(10), 4), (std::vector<QPointF>{{0, 0}, {4, 0}, {8, 0}}));
    EXPECT_EQ(evenDotCentres(line(10), 5, 2), (std::vector<QPointF>{{0, -2}, {5, -2}, {10, -2}}));
    EXPECT_TRUE(evenDotCentres(line(10), 0).empty());

    QPainterPath square;
    square.addRect(0, 0, 10, 10);
    const std::vector<QPointF> around = evenDotCentres(square, 9);  // round(40 / 9) = 4 dots, 10 apart
    EXPECT_EQ(around, (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

}  // namespace
}  // namespace vd
