// The gradient fill's geometry and its painting without the ramp program (the fallback).
#include "layers/gradient_fill/gradient_fill_fallback.h"
#include "layers/gradient_fill/gradient_fill_layer.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"

#include <gtest/gtest.h>

#include <QImage>

namespace vd {
namespace {

GradientRamp blackToWhite() {
    return GradientRamp::normalized({RampColorStop::fromArgb(0xFF000000u, 0), RampColorStop::fromArgb(0xFFFFFFFFu, 1)},
                                    {});
}

// The fields are taken by value, so a test can go on changing its own copy and build a second
// layer from it.
std::shared_ptr<GradientFillLayer> layerOf(const QRectF& bounds, GradientFillFields fields) {
    LayerCommon common;
    common.id = "g";
    common.bounds = bounds;
    return std::make_shared<GradientFillLayer>(std::move(common), std::move(fields));
}

TEST(GradientFillPaint, PointsRunFromTheOriginAlongTheAngleForTheLongerSide) {
    GradientFillFields fields;
    // points() returns the end first and the start second. The default origin is the centre, (200,
    // 100), and the length is the longer side, 400, so the end at x = 600 lies outside the bounds.
    const auto [end, start] = layerOf(QRectF(0, 0, 400, 200), fields)->points();
    EXPECT_EQ(start, QPointF(200, 100));
    EXPECT_EQ(end, QPointF(600, 100));
    fields.angleDeg = 90;
    // Half of 400 gives a length of 200, so the end moves from y = 100 to y = 300. The comparison
    // needs a tolerance because the cosine of 90 degrees is not exactly zero in floating point.
    fields.scale = 0.5;
    const auto [down, from] = layerOf(QRectF(0, 0, 400, 200), fields)->points();
    EXPECT_NEAR(down.x(), 200, 1e-9);
    EXPECT_NEAR(down.y(), 300, 1e-9);  // y grows downwards: positive angles turn clockwise
}

TEST(GradientFillPaint, AReversedFallbackStartsWithTheEndColour) {
    // Reversing swaps the colours, while the positions still rise from 0 to 1.
    const GradientFallbackStops stops = gradientFallbackStops(blackToWhite(), true);
    ASSERT_EQ(stops.colors.size(), 2u);
    EXPECT_EQ(stops.colors.front(), 0xFFFFFFFFu);
    EXPECT_EQ(stops.positions, (std::vector<double>{0, 1}));

    // Painted: the origin at the left edge shows white there and black at the right.
    GradientFillFields fields;
    fields.ramp = blackToWhite();
    // The origin is a fraction of the bounds: (0, 0.5) of 100 x 20 is the point (0, 10), passed as
    // the start below.
    fields.origin = QPointF(0, 0.5);
    fields.reverse = true;
    QImage image(100, 20, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be filled before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    Canvas canvas(image);
    paintGradientFallback(canvas, QRectF(0, 0, 100, 20), fields.ramp, fields.shape, true,
                          layerOf(QRectF(0, 0, 100, 20), fields)->points().first, QPointF(0, 10));
    // The outermost pixels lie slightly inside the ends of the ramp, so they come close to pure
    // white and black without having to reach them.
    EXPECT_GE(qRed(image.pixel(0, 10)), 250);
    EXPECT_LE(qRed(image.pixel(99, 10)), 5);
    EXPECT_EQ(qAlpha(image.pixel(50, 10)), 255);
}

TEST(GradientFillPaint, OpacityStopsReachTheFallbackAndAnEmptyBoundsPaintsNothing) {
    const GradientRamp faded = GradientRamp::normalized(
        {RampColorStop::fromArgb(0xFFFF0000u, 0), RampColorStop::fromArgb(0xFF0000FFu, 1)},
        {RampOpacityStop{1, 0}, RampOpacityStop{0.2, 1}});
    const GradientFallbackStops stops = gradientFallbackStops(faded, false);
    // Opacity ends up in the alpha byte of the fallback colours: 0.2 x 255 = 51.
    EXPECT_EQ(stops.colors.front() >> 24, 255u);
    EXPECT_EQ(stops.colors.back() >> 24, 51u);

    GradientFillFields fields;
    fields.ramp = faded;
    QImage image(10, 10, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    // The bounds have height but no width. The ramp starts opaque, so anything painted would leave
    // a pixel that is not zero.
    layerOf(QRectF(5, 5, 0, 10), fields)->render(canvas, LayerRenderContext{});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(image.pixel(x, y), 0u);
}

}  // namespace
}  // namespace vd
