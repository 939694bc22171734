// Gradient and image shaders with their tile modes and matrices, and colour filters.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

using test::pixelAt;
using test::Rgba;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The gradient parameter read back from a black-to-white gradient.
double tAt(const QImage& image, int x, int y) {
    return pixelAt(image, x, y)[0] / 255.0;
}

QImage filled(const Shader& shader, int width = 101, int height = 101) {
    QImage image = test::blankCanvasImage(width, height);
    Paint paint;
    paint.shader = shader;
    Canvas(image).drawPaint(paint);
    return image;
}

TEST(SweepGradientTest, startsRightOfTheCentreAndTurnsClockwise) {
    // The centre sits on pixel (50, 50)'s centre, so pixels in its row and column lie on the axes.
    const QImage image = filled(Shader::sweepGradient(QPointF(50.5, 50.5), {kBlack, kWhite}));
    EXPECT_NEAR(tAt(image, 80, 50), 0.0, 0.005);   // right
    EXPECT_NEAR(tAt(image, 50, 80), 0.25, 0.005);  // below
    EXPECT_NEAR(tAt(image, 20, 50), 0.5, 0.005);   // left
    EXPECT_NEAR(tAt(image, 50, 20), 0.75, 0.005);  // above
}

TEST(SweepGradientTest, startAndEndAnglesSpanTheStops) {
    // A quarter turn from straight below to straight left.
    const QImage image = filled(Shader::sweepGradient(QPointF(50.5, 50.5), {kBlack, kWhite}, {}, TileMode::clamp,
                                                      std::numbers::pi / 2, std::numbers::pi));
    EXPECT_NEAR(tAt(image, 50, 80), 0.0, 0.005);
    EXPECT_NEAR(tAt(image, 29, 71), 0.5, 0.01);  // 45 degrees between below and left
    EXPECT_NEAR(tAt(image, 20, 50), 1.0, 0.005);
    EXPECT_NEAR(tAt(image, 80, 50), 0.0, 0.005);  // before the start: clamped
}

TEST(LinearGradientTest, tileModesBeyondTheEnds) {
    struct Case {
        TileMode mode;
        int x;
        double t;  // -1: transparent
    };
    // The gradient runs from x = 20 to x = 40 (pixel centres at x + 0.5).
    const Case cases[] = {
        {TileMode::clamp, 4, 0.0},     {TileMode::clamp, 70, 1.0},    {TileMode::repeat, 44, 0.225},
        {TileMode::repeat, 14, 0.725}, {TileMode::mirror, 44, 0.775}, {TileMode::mirror, 14, 0.275},
        {TileMode::decal, 14, -1},     {TileMode::decal, 30, 0.525},
    };
    for (const Case& c : cases) {
        const QImage image =
            filled(Shader::linearGradient(QPointF(20, 0), QPointF(40, 0), {kBlack, kWhite}, {}, c.mode));
        if (c.t < 0)
            EXPECT_EQ(pixelAt(image, c.x, 5)[3], 0) << int(c.mode);
        else
            EXPECT_NEAR(tAt(image, c.x, 5), c.t, 0.005) << int(c.mode) << " at " << c.x;
    }
}

TEST(LinearGradientTest, stopsAndLocalMatrix) {
    // Gradient space 0..1 scaled by 100; stops bunch the ramp into the middle fifth.
    const QImage image = filled(Shader::linearGradient(QPointF(0, 0), QPointF(1, 0), {kBlack, kWhite}, {0.4, 0.6},
                                                       TileMode::clamp, QTransform::fromScale(100, 100)));
    EXPECT_NEAR(tAt(image, 30, 5), 0.0, 0.005);
    EXPECT_NEAR(tAt(image, 49, 5), 0.475, 0.01);
    EXPECT_NEAR(tAt(image, 70, 5), 1.0, 0.005);
}

TEST(LinearGradientTest, interpolatesUnpremultipliedColours) {
    const QImage image =
        filled(Shader::linearGradient(QPointF(0, 0), QPointF(100, 0), {0x00FF0000u, 0xFF0000FFu}), 100, 4);
    // Halfway: colour (0.5, 0, 0.5) at alpha 0.5, premultiplied to about 64.
    const Rgba mid = pixelAt(image, 49, 1);
    EXPECT_NEAR(mid[0], 63, 2);
    EXPECT_NEAR(mid[2], 63, 2);
    EXPECT_NEAR(mid[3], 126, 2);
}

TEST(RadialGradientTest, parameterIsTheDistanceOverTheRadius) {
    const QImage image = filled(Shader::radialGradient(QPointF(50.5, 50.5), 40, {kBlack, kWhite}));
    EXPECT_NEAR(tAt(image, 50, 50), 0.0, 0.005);
    EXPECT_NEAR(tAt(image, 70, 50), 0.5, 0.005);
    EXPECT_NEAR(tAt(image, 50, 20), 0.75, 0.005);
    EXPECT_NEAR(tAt(image, 0, 0), 1.0, 0.005);
}

TEST(ImageShaderTest, tileModesPerAxis) {
    // One red and one blue pixel, each drawn 10 units wide.
    QImage pair = test::blankCanvasImage(2, 1);
    test::setPixel(pair, 0, 0, {255, 0, 0, 255});
    test::setPixel(pair, 1, 0, {0, 0, 255, 255});
    struct Case {
        TileMode mode;
        Rgba at25;  // x = 25 is image coordinate 2.5
        Rgba atMinus5;
    };
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    for (const Case& c : {Case{TileMode::clamp, blue, red}, Case{TileMode::repeat, red, blue},
                          Case{TileMode::mirror, blue, red}, Case{TileMode::decal, clear, clear}}) {
        // Shifted by 10 so that x = -5 lies on the canvas at 5.
        const QImage image =
            filled(Shader::image(pair, c.mode, TileMode::clamp,
                                 QTransform::fromScale(10, 10) * QTransform::fromTranslate(10, 0), FilterQuality::none),
                   60, 4);
        EXPECT_EQ(pixelAt(image, 35, 1), c.at25) << int(c.mode);
        EXPECT_EQ(pixelAt(image, 5, 1), c.atMinus5) << int(c.mode);
    }
}

// device x = local x / (1 + a x). Through the inverse a device pixel at X lies at
// X / (1 - a X): with a just below 1 / 40.5 the pixel centre of column 40 lands some 1e12
// units to the right, far beyond int range.
const QTransform kNearHorizon(1, 0, 1.0 / (40.5 + 1e-9), 0, 1, 0, 0, 0, 1);
// Here 1 - a X is exactly 0 at the first pixel centre (X = 0.5): that pixel maps to infinity.
const QTransform kAtHorizon(1, 0, 2, 0, 1, 0, 0, 0, 1);

QImage filledThrough(const QTransform& perspective, const Shader& shader) {
    QImage image = test::blankCanvasImage(44, 4);
    Canvas canvas(image);
    canvas.concat(perspective);
    Paint paint;
    paint.shader = shader;
    canvas.drawPaint(paint);
    return image;
}

TEST(ImageShaderTest, pixelsAtOrNearThePerspectiveHorizonGiveDefinedColours) {
    QImage pair = test::blankCanvasImage(2, 1);
    test::setPixel(pair, 0, 0, {255, 0, 0, 255});
    test::setPixel(pair, 1, 0, {0, 0, 255, 255});
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    for (FilterQuality quality : {FilterQuality::none, FilterQuality::low}) {
        const Shader shader =
            Shader::image(pair, TileMode::clamp, TileMode::clamp, QTransform::fromScale(10, 10), quality);
        const QImage near = filledThrough(kNearHorizon, shader);
        EXPECT_EQ(pixelAt(near, 0, 1), red) << int(quality);
        EXPECT_EQ(pixelAt(near, 39, 1), blue) << int(quality);
        EXPECT_EQ(pixelAt(near, 40, 1), blue) << "far right clamps to the right edge, quality " << int(quality);
        EXPECT_EQ(pixelAt(filledThrough(kAtHorizon, shader), 0, 1), clear) << int(quality);
    }
}

TEST(ColorFilterTest, filtersRecolourWhatIsDrawn) {
    struct Case {
        ColorFilter filter;
        std::uint32_t paint;
        Rgba expected;
    };
    const Case cases[] = {
        {ColorFilter::mode(0xFFFFFFFF, BlendMode::srcIn), 0x80FF0000, {128, 128, 128, 128}},
        {ColorFilter::mode(0xFFFF6A33, BlendMode::modulate), 0xFFFFFFFF, {255, 106, 51, 255}},
        {ColorFilter::mode(0xFF00FF00, BlendMode::dst), 0xFF102030, {16, 32, 48, 255}},
        // Offsets are in 0..255 units.
        {ColorFilter::matrix({1, 0, 0, 0, 51, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0}),
         0xFF000000,
         {26, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        QImage image = test::blankCanvasImage(4, 4);
        Paint paint = Paint::fill(c.paint);
        paint.colorFilter = c.filter;
        Canvas(image).drawRect(QRectF(0, 0, 4, 4), paint);
        const Rgba actual = pixelAt(image, 1, 1);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(actual[ch], c.expected[ch], 1) << "filter kind " << int(c.filter.kind()) << " channel " << ch;
    }
}

}  // namespace
}  // namespace vd
