// Pen strokes: the outliner settings a pen gives, whole-stroke opacity and blending, and a sheet
// of strokes saved under VD_KEEP_RENDER to be looked at.
#include "layers/drawing/drawing_layer.h"
#include "layers/drawing/pen_stroke_outline.h"
#include "vector_paint_support.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vd {
namespace {

Stroke penStroke(std::vector<QPointF> points, FillStyle fill = SolidFill{0xFF000000u}) {
    Stroke stroke;
    stroke.points = std::move(points);
    stroke.fillStyle = std::move(fill);
    stroke.strokeWidth = 12;
    stroke.pressureSensitive = false;
    return stroke;
}

std::shared_ptr<DrawingLayer> drawingOf(std::vector<Stroke> strokes) {
    LayerCommon common;
    common.id = "d";
    common.bounds = QRectF(0, 0, 200, 200);
    return std::make_shared<DrawingLayer>(common, std::move(strokes));
}

std::vector<QPointF> loop() {
    // A figure eight crossing itself at (100, 100).
    std::vector<QPointF> points;
    for (int i = 0; i <= 80; ++i) {
        const double t = 2 * M_PI * i / 80;
        points.emplace_back(100 + 70 * std::sin(t), 100 + 50 * std::sin(t) * std::cos(t));
    }
    return points;
}

TEST(PenStrokeOptions, FollowThePen) {
    struct Case {
        const char* name;
        bool pressureSensitive;
        bool pressures;
        std::optional<StrokeShape> nib;
        double thinning;
        bool simulate;
        bool caps;
    };
    const Case cases[] = {
        {"pressure without recordings simulates", true, false, std::nullopt, 0.7, true, true},
        {"recorded pressure is used as it is", true, true, std::nullopt, 0.7, false, true},
        {"no pressure, no thinning", false, false, std::nullopt, 0.0, false, true},
        {"a nib thins fully", true, false, StrokeShape{}, 1.0, false, true},
        {"a nib with flat ends", false, true, StrokeShape{.flatEnds = true}, 1.0, false, false},
    };
    for (const Case& c : cases) {
        Stroke stroke = penStroke({{0, 0}, {10, 10}});
        stroke.thinning = 0.7;
        stroke.pressureSensitive = c.pressureSensitive;
        if (c.pressures) stroke.pressures = std::vector<double>{0.2};
        stroke.shape = c.nib;
        stroke.taperEnd = true;
        const FreehandOptions o = buildPenStrokeOptions(stroke);
        EXPECT_EQ(o.thinning, c.thinning) << c.name;
        EXPECT_EQ(o.simulatePressure, c.simulate) << c.name;
        EXPECT_EQ(o.start.cap, c.caps) << c.name;
        EXPECT_EQ(o.end.cap, c.caps) << c.name;
        EXPECT_FALSE(o.start.taper) << c.name;
        EXPECT_TRUE(o.end.taper) << c.name;
        EXPECT_FALSE(o.complete) << c.name;
        EXPECT_DOUBLE_EQ(o.start.easing(0.5), 0.75) << c.name;
        EXPECT_DOUBLE_EQ(o.end.easing(0.5), 0.875) << c.name;
    }
    // A shorter pressure list gives pressure to the first points only.
    Stroke stroke = penStroke({{0, 0}, {1, 1}, {2, 2}});
    stroke.pressures = std::vector<double>{0.3};
    const std::vector<PenInputPoint> inputs = stroke.toPointVectors();
    EXPECT_EQ(inputs[0].pressure, 0.3);
    EXPECT_FALSE(inputs[1].pressure.has_value());
}

TEST(PenStrokePath, QuadraticMidpointsClosed) {
    EXPECT_TRUE(buildPenStrokePath({{1, 1}}).isEmpty());
    const QPainterPath path = buildPenStrokePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
    EXPECT_TRUE(path.contains(QPointF(50, 50)));
    // Curves pass through edge midpoints, rounding the corners off; the path starts at the
    // first point, whose corner stays.
    EXPECT_FALSE(path.contains(QPointF(97, 97)));
    EXPECT_TRUE(path.contains(QPointF(2, 2)));
    EXPECT_EQ(path.elementAt(0), QPointF(0, 0));
}

TEST(DrawingPaint, NothingFromASinglePointOrAnEmptyGradientBox) {
    EXPECT_EQ(test::inkCount(test::renderBody(*drawingOf({penStroke({{50, 50}})}))), 0);
    const FillStyle ramp(GradientFill{.stops = {{0xFFFF0000u, 0}, {0xFF0000FFu, 1}}});
    EXPECT_GT(test::inkCount(test::renderBody(*drawingOf({penStroke({{20, 50}, {180, 60}}, ramp)}))), 500);
}

TEST(DrawingPaint, ATranslucentStrokeIsNoDarkerWhereItCrossesItself) {
    Stroke stroke = penStroke(loop());
    stroke.opacity = 0.5;
    const QImage image = test::renderBody(*drawingOf({stroke}));
    int maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) maxAlpha = std::max(maxAlpha, qAlpha(image.pixel(x, y)));
    EXPECT_NEAR(maxAlpha, 128, 1);
    EXPECT_NEAR(qAlpha(image.pixel(100, 100)), 128, 1);
    EXPECT_GT(test::inkCount(image, 100), 1500);
}

TEST(DrawingPaint, ABlendedStrokeMultipliesOntoTheStrokesBelow) {
    Stroke below = penStroke({{20, 100}, {180, 100}}, SolidFill{0xFF00FF00u});
    below.strokeWidth = 30;
    Stroke over = penStroke({{100, 20}, {100, 180}}, SolidFill{0xFFFFFF00u});
    over.strokeWidth = 30;
    over.blendMode = BlendMode::multiply;
    const QImage image = test::renderBody(*drawingOf({below, over}));
    // Yellow times green is green where they cross; yellow alone over transparency.
    EXPECT_EQ(image.pixel(100, 100), qRgba(0, 255, 0, 255));
    EXPECT_EQ(image.pixel(100, 40), qRgba(255, 255, 0, 255));
}

TEST(DrawingPaint, PenSheet) {
    const FillStyle ink(SolidFill{0xFF1E2A44u});
    const FillStyle warm(GradientFill{.stops = {{0xFFFFB020u, 0}, {0xFFE0306Au, 1}}});
    std::vector<Stroke> strokes;
    std::vector<QPointF> wave;
    for (int i = 0; i <= 60; ++i) wave.emplace_back(20 + i * 2.7, 40 + 18 * std::sin(i / 6.0));
    Stroke plain = penStroke(wave, ink);
    strokes.push_back(plain);
    Stroke tapered = plain;
    for (QPointF& p : tapered.points) p.ry() += 45;
    tapered.taperStart = tapered.taperEnd = true;
    tapered.fillStyle = warm;
    tapered.strokeWidth = 16;
    strokes.push_back(tapered);
    Stroke pressured = plain;
    for (QPointF& p : pressured.points) p.ry() += 90;
    pressured.pressureSensitive = true;
    pressured.thinning = 0.8;
    pressured.strokeWidth = 18;
    strokes.push_back(pressured);
    Stroke nib = plain;
    for (QPointF& p : nib.points) p.ry() += 130;
    nib.shape = StrokeShape{.flatEnds = true};
    nib.pressures = std::vector<double>(nib.points.size());
    for (size_t i = 0; i < nib.points.size(); ++i) (*nib.pressures)[i] = 0.2 + 0.8 * std::abs(std::sin(i / 10.0));
    nib.strokeWidth = 16;
    strokes.push_back(nib);
    Stroke crossing = penStroke(loop(), SolidFill{0xFF2060D0u});
    crossing.opacity = 0.5;
    strokes.push_back(crossing);
    const QImage image = test::renderBody(*drawingOf(strokes), {200, 200});
    EXPECT_GT(test::inkCount(image), 4000);
    const QByteArray keep = qgetenv("VD_KEEP_RENDER");
    if (!keep.isEmpty()) {
        QImage sheet(image.size(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter(&sheet).drawImage(0, 0, image);
        sheet.scaled(600, 600).save(QString::fromUtf8(keep) + "/pen_strokes.png");
    }
}

}  // namespace
}  // namespace vd
