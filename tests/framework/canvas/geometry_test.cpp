// Shapes: arcs, points, rounded rectangles and strokes.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <numbers>
#include <vector>

namespace vd {
namespace {

using test::pixelAt;

TEST(GeometryTest, arcsTurnClockwiseFromThePositiveXAxis) {
    QImage image = test::blankCanvasImage(100, 100);
    Canvas(image).drawArc(QRectF(10, 10, 80, 80), 0, std::numbers::pi / 2, true, Paint::fill(0xFF000000));
    EXPECT_EQ(pixelAt(image, 70, 70)[3], 255);  // below right: inside the wedge
    EXPECT_EQ(pixelAt(image, 70, 30)[3], 0);    // above right
    EXPECT_EQ(pixelAt(image, 30, 70)[3], 0);    // below left
}

TEST(GeometryTest, pointModes) {
    const QPointF points[] = {{10, 10}, {30, 10}, {30, 30}};
    struct Case {
        PointMode mode;
        StrokeCap cap;
        QPoint filled, empty;
    };
    const Case cases[] = {
        {PointMode::points, StrokeCap::square, {13, 13}, {20, 10}},  // 8-wide squares: corner inside
        {PointMode::points, StrokeCap::round, {10, 12}, {13, 13}},   // 8-wide discs: corner outside
        {PointMode::lines, StrokeCap::butt, {20, 10}, {30, 20}},     // only the first pair
        {PointMode::polygon, StrokeCap::butt, {30, 20}, {20, 20}},   // both segments, not closed
    };
    for (const Case& c : cases) {
        QImage image = test::blankCanvasImage(40, 40);
        Paint paint = Paint::stroke(0xFF000000, 8);
        paint.strokeCap = c.cap;
        Canvas(image).drawPoints(c.mode, points, paint);
        EXPECT_EQ(pixelAt(image, c.filled.x(), c.filled.y())[3], 255) << int(c.mode) << " cap " << int(c.cap);
        EXPECT_EQ(pixelAt(image, c.empty.x(), c.empty.y())[3], 0) << int(c.mode) << " cap " << int(c.cap);
    }
}

TEST(GeometryTest, roundedRectRadiiShrinkTogetherWhenTheyOverlap) {
    const RRect rrect = RRect::fromRectXY(QRectF(0, 0, 40, 40), 30, 30);
    EXPECT_EQ(rrect.toPath().boundingRect(), QRectF(0, 0, 40, 40));
    QImage image = test::blankCanvasImage(40, 40);
    Canvas(image).drawRRect(rrect, Paint::fill(0xFF000000));
    // Radii of 20: a circle.
    EXPECT_EQ(pixelAt(image, 20, 1)[3], 255);
    EXPECT_EQ(pixelAt(image, 3, 3)[3], 0);
    EXPECT_EQ(pixelAt(image, 35, 35)[3], 0);
    EXPECT_TRUE(RRect::fromRectXY(QRectF(0, 0, 0, 10), 2, 2).toPath().isEmpty());
}

TEST(GeometryTest, hairlinesStayOnePixelWideUnderScale) {
    QImage image = test::blankCanvasImage(60, 20);
    Canvas canvas(image);
    canvas.scale(4, 4);
    Paint hairline = Paint::stroke(0xFF000000, 0);
    hairline.antiAlias = false;
    canvas.drawLine(QPointF(0, 2.6), QPointF(15, 2.6), hairline);
    int rows = 0;
    for (int y = 0; y < 20; ++y) rows += pixelAt(image, 30, y)[3] > 0;
    EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(ShadowTest, elevationShadowFallsBelowAndSpreadsWithHeight) {
    QPainterPath card;
    card.addRect(QRectF(40, 30, 80, 60));
    const auto shadowOf = [&](double elevation, bool transparent) {
        QImage image = test::blankCanvasImage(160, 160);
        Canvas(image).drawShadow(card, 0xFF000000, elevation, transparent);
        return image;
    };
    const QImage low = shadowOf(4, true), high = shadowOf(16, true), opaque = shadowOf(8, false);
    // Below the card there is more shadow than above it, and a higher card spreads further.
    EXPECT_GT(test::pixelAt(high, 80, 96)[3], test::pixelAt(high, 80, 24)[3]);
    EXPECT_GT(test::pixelAt(high, 80, 110)[3], test::pixelAt(low, 80, 110)[3]);
    EXPECT_GT(test::pixelAt(low, 80, 60)[3], 0);  // a transparent occluder lets it show beneath
    EXPECT_EQ(test::pixelAt(opaque, 80, 60)[3], 0);
    EXPECT_GT(test::pixelAt(opaque, 80, 95)[3], 0);
    // Only black at some fraction of the colour's alpha: never darker than the two layers together.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            const auto p = test::pixelAt(high, x, y);
            EXPECT_EQ(p[0] + p[1] + p[2], 0);
            EXPECT_LE(p[3], 90);
        }
}

// Solid fills reach Qt through the target's bytes seen in the other channel order (faster to
// fill): every byte of fills and strokes, thin and wide, must be what QPainter gives on the
// RGBA8888 image itself, over a backdrop.
TEST(GeometryTest, solidShapesMatchQPainterByteForByte) {
    QPainterPath curve;
    curve.moveTo(5, 60);
    curve.cubicTo(30, -20, 60, 140, 115, 20);
    curve.addEllipse(QRectF(40.3, 30.7, 50.5, 33.2));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(12.25, 8.5, 90.5, 70.75), 13, 9);
    struct Case {
        const QPainterPath* path;
        std::uint32_t argb;
        double strokeWidth;  // 0: filled
    };
    const Case cases[] = {
        {&curve, 0xFF3366CC, 0},   {&curve, 0x80E0401A, 0},      {&rounded, 0x4011AAFF, 0},
        {&curve, 0xC0FF8800, 3.5}, {&rounded, 0xFF102030, 0.75},
    };
    for (const Case& c : cases) {
        QImage ours = test::blankCanvasImage(120, 90);
        QPainter(&ours).fillRect(QRectF(20, 0, 50, 90), QColor(200, 120, 40, 180));
        QImage theirs = ours.copy();
        const Paint paint = c.strokeWidth > 0 ? Paint::stroke(c.argb, c.strokeWidth) : Paint::fill(c.argb);
        Canvas(ours).drawPath(*c.path, paint);
        QPainter painter(&theirs);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(c.argb);
        if (c.strokeWidth > 0) {
            QPen pen(color, c.strokeWidth);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::SvgMiterJoin);
            pen.setMiterLimit(paint.strokeMiterLimit);
            painter.strokePath(*c.path, pen);
        } else {
            painter.fillPath(*c.path, color);
        }
        painter.end();
        EXPECT_EQ(test::maxChannelDifference(ours, theirs), 0) << std::hex << c.argb << " " << c.strokeWidth;
    }
}

// Many groups of solid fills over a large area are filled in bands of rows on the worker pool,
// each band filling only the paths that reach it: every byte must be what one drawPath of each
// group's whole path gives, with groups and shapes across the bands' edges, overlaps inside a
// group and between groups, both fill rules, translucency, a scale, a clip, a layer offset from
// the canvas, a recording played back, and the road through a gradient.
TEST(GeometryTest, pathGroupsFillAsOneDrawPathPerGroup) {
    std::vector<std::vector<QPainterPath>> groups;
    std::vector<QPainterPath> whole;
    for (int row = 0; row < 40; ++row) {
        std::vector<QPainterPath> group;
        QPainterPath all;
        all.setFillRule(row % 2 ? Qt::WindingFill : Qt::OddEvenFill);
        for (int column = 0; column < 12; ++column) {
            QPainterPath shape;
            shape.setFillRule(all.fillRule());
            const QRectF box(column * 21.3 + row % 3, row * 15.7 + column % 4 * 9.5, 23.1, 19.1 + column);
            if (column % 3 == 0)
                shape.addEllipse(box);
            else
                RRect::fromRectXY(box, 5, 3).addTo(shape);
            if (column % 3 == 0)
                all.addEllipse(box);
            else
                RRect::fromRectXY(box, 5, 3).addTo(all);
            group.push_back(shape);
        }
        groups.push_back(group);
        whole.push_back(all);
    }
    Paint gradient = Paint::fill(0xFFFFFFFF);
    gradient.shader = Shader::linearGradient(QPointF(0, 0), QPointF(300, 400), {0xFF2040A0, 0xC0E04010});
    struct Case {
        const char* name;
        Paint paint;
        double scale;
        bool clipped, layered, recorded;
    };
    const Case cases[] = {
        {"opaque", Paint::fill(0xFF101418), 1, false, false, false},
        {"translucent, scaled", Paint::fill(0x90C02060), 1.05, false, false, false},
        {"clipped, in a layer", Paint::fill(0xFF2080F0), 1, true, true, false},
        {"recorded", Paint::fill(0xE0306010), 1, false, false, true},
        {"gradient", gradient, 1, false, false, false},
    };
    for (const Case& c : cases) {
        QImage ours = test::blankCanvasImage(460, 680);
        QPainter(&ours).fillRect(QRectF(0, 100, 460, 200), QColor(200, 120, 40, 180));
        QImage theirs = ours.copy();
        const auto draw = [&](Canvas& canvas, bool grouped) {
            canvas.scale(c.scale);
            if (c.clipped) canvas.clipRect(QRectF(13, 27, 250, 520));
            if (c.layered) canvas.saveLayer(QRectF(7, 5, 290, 600), Paint{});
            if (grouped)
                canvas.fillPathGroups(groups, c.paint);
            else
                for (const QPainterPath& path : whole) canvas.drawPath(path, c.paint);
            if (c.layered) canvas.restore();
        };
        if (c.recorded) {
            PictureRecorder recorder;
            {
                Canvas recording(recorder);
                draw(recording, true);
            }
            Canvas canvas(ours);
            recorder.endRecording().playback(canvas);
        } else {
            Canvas canvas(ours);
            draw(canvas, true);
        }
        Canvas canvas(theirs);
        draw(canvas, false);
        EXPECT_EQ(test::maxChannelDifference(ours, theirs), 0) << c.name;
    }
}

}  // namespace
}  // namespace vd
