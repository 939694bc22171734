// The freehand outliner: width from size and pressure, caps, tapers and degenerate input.
#include "core/geometry/freehand_outline.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

std::vector<FreehandPoint> straight(double from, double to, double y, int count,
                                    std::optional<double> pressure = std::nullopt) {
    std::vector<FreehandPoint> points;
    for (int i = 0; i < count; ++i) points.push_back({from + (to - from) * i / (count - 1), y, pressure});
    return points;
}

QRectF boxOf(const std::vector<QPointF>& outline) { return QPolygonF(QList<QPointF>(outline.begin(), outline.end())).boundingRect(); }

bool contains(const std::vector<QPointF>& outline, QPointF p) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(outline.begin(), outline.end())));
    path.setFillRule(Qt::WindingFill);
    return path.contains(p);
}

TEST(FreehandOutline, WithoutThinningTheStrokeIsThePenSizeWide) {
    FreehandOptions options;
    options.size = 10;
    options.thinning = 0;
    const std::vector<QPointF> outline = freehandOutline(straight(0, 200, 50, 41), options);
    ASSERT_GT(outline.size(), 10u);
    const QRectF box = boxOf(outline);
    EXPECT_NEAR(box.top(), 45, 0.05);
    EXPECT_NEAR(box.bottom(), 55, 0.05);
    // Round caps reach a radius behind the first point.
    EXPECT_NEAR(box.left(), -5, 0.1);
    EXPECT_TRUE(contains(outline, {100, 50}));
}

TEST(FreehandOutline, PressureNarrowsAndThinningScalesIt) {
    FreehandOptions options;
    options.size = 20;
    options.thinning = 1;
    options.simulatePressure = false;
    // Radius = size x (0.5 - thinning x (0.5 - pressure)): pressure 0.25 gives a 10-wide stroke.
    const QRectF light = boxOf(freehandOutline(straight(0, 200, 50, 41, 0.25), options));
    EXPECT_NEAR(light.height(), 10, 0.1);
    const QRectF full = boxOf(freehandOutline(straight(0, 200, 50, 41, 1.0), options));
    EXPECT_NEAR(full.height(), 40, 0.1);
    options.thinning = 0.5;
    const QRectF half = boxOf(freehandOutline(straight(0, 200, 50, 41, 1.0), options));
    EXPECT_NEAR(half.height(), 30, 0.1);
}

TEST(FreehandOutline, TaperedEndsComeToAPoint) {
    FreehandOptions options;
    options.size = 16;
    options.thinning = 0;
    options.end.taper = true;
    const std::vector<QPointF> tapered = freehandOutline(straight(0, 200, 50, 81), options);
    options.end.taper = false;
    const std::vector<QPointF> round = freehandOutline(straight(0, 200, 50, 81), options);
    // Near the end a tapered stroke is much thinner than a plain one.
    EXPECT_FALSE(contains(tapered, {185, 54}));
    EXPECT_TRUE(contains(round, {185, 54}));
    EXPECT_LT(boxOf(tapered).right(), boxOf(round).right());
}

TEST(FreehandOutline, FlatEndsStopAtTheEndPoints) {
    FreehandOptions options;
    options.size = 16;
    options.thinning = 0;
    options.complete = true;
    options.start.cap = options.end.cap = false;
    const QRectF flat = boxOf(freehandOutline(straight(0, 200, 50, 41), options));
    EXPECT_NEAR(flat.left(), 0, 0.5);
    EXPECT_NEAR(flat.right(), 200, 0.5);
}

TEST(FreehandOutline, DegenerateInput) {
    FreehandOptions options;
    EXPECT_TRUE(freehandOutline({}, options).empty());
    options.size = 0;
    EXPECT_TRUE(freehandOutline(straight(0, 100, 0, 5), options).empty());
    options.size = std::nan("");
    EXPECT_TRUE(freehandOutline(straight(0, 100, 0, 5), options).empty());
    // A point held still is a round dot of the pen's radius.
    options = {};
    options.size = 12;
    options.thinning = 0;
    const std::vector<QPointF> dot = freehandOutline({{30, 30}, {30, 30}, {30, 30}}, options);
    ASSERT_GE(dot.size(), 12u);
    for (const QPointF& p : dot) EXPECT_NEAR(std::hypot(p.x() - 30, p.y() - 30), 6, 1e-6);
}

TEST(FreehandOutline, ASharpTurnBack) {
    FreehandOptions options;
    options.size = 8;
    options.thinning = 0;
    std::vector<FreehandPoint> there = straight(0, 100, 50, 21);
    const std::vector<FreehandPoint> back = straight(100, 0, 50, 21);
    there.insert(there.end(), back.begin() + 1, back.end());
    const std::vector<QPointF> outline = freehandOutline(there, options);
    for (const QPointF& p : outline) ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    EXPECT_TRUE(contains(outline, {50, 50}));
}

}  // namespace
}  // namespace vd
