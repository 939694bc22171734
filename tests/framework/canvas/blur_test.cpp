// Gaussian blur (image filter and mask filter), its edge modes, and erode/dilate.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/gaussian_blur.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace vd {
namespace {

using test::pixelAt;

double alphaSum(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += pixelAt(image, x, y)[3];
    return sum;
}

// Alpha along the middle row (horizontal) or column (vertical), in 0..1.
std::vector<double> profile(const QImage& image, bool horizontal) {
    std::vector<double> values;
    const int n = horizontal ? image.width() : image.height();
    for (int i = 0; i < n; ++i)
        values.push_back(
            (horizontal ? pixelAt(image, i, image.height() / 2) : pixelAt(image, image.width() / 2, i))[3] / 255.0);
    return values;
}

// The profile at a continuous coordinate (pixel i has its centre at i + 0.5).
double valueAt(const std::vector<double>& values, double position) {
    const double f = position - 0.5;
    const int i = int(std::floor(f));
    const double t = f - i;
    return values[i] * (1 - t) + values[i + 1] * t;
}

// With clamp the blur's input ends at the layer's bounds, so the shape must lie well inside
// them: a layer over the whole canvas, or the draw's own bounds with decal.
TEST(GaussianBlurTest, keepsTheTotalAlphaOfAnInteriorShape) {
    for (const double sigma : {1.5, 6.0, 20.0}) {
        QImage sharp = test::blankCanvasImage(240, 240);
        Canvas(sharp).drawCircle(QPointF(120, 120), 40, Paint::fill(0xFFFFFFFF));
        QImage inLayer = test::blankCanvasImage(240, 240);
        Canvas layerCanvas(inLayer);
        Paint layerPaint;
        layerPaint.imageFilter = ImageFilter::blur(sigma, sigma, TileMode::clamp);
        layerCanvas.saveLayer(std::nullopt, layerPaint);
        layerCanvas.drawCircle(QPointF(120, 120), 40, Paint::fill(0xFFFFFFFF));
        layerCanvas.restore();
        QImage byPaint = test::blankCanvasImage(240, 240);
        Paint paint = Paint::fill(0xFFFFFFFF);
        paint.imageFilter = ImageFilter::blur(sigma, sigma, TileMode::decal);
        Canvas(byPaint).drawCircle(QPointF(120, 120), 40, paint);
        EXPECT_NEAR(alphaSum(inLayer) / alphaSum(sharp), 1.0, 0.005) << "sigma " << sigma;
        EXPECT_NEAR(alphaSum(byPaint) / alphaSum(sharp), 1.0, 0.005) << "sigma " << sigma;
    }
}

// A sharp edge blurred with sigma rises along the Gaussian's integral: between one sigma
// before and one sigma after the edge lies the 68.27 % of a point's energy that a normal
// distribution holds within one standard deviation.
TEST(GaussianBlurTest, spreadsOneSigmaOfEnergyOverOneSigmaEachSideOfAnEdge) {
    struct Case {
        double sigmaX, sigmaY;
        bool horizontal;
    };
    for (const Case c : {Case{10, 0, true}, Case{0, 6, false}, Case{3.5, 12, true}}) {
        QImage image = test::blankCanvasImage(400, 400);
        Canvas canvas(image);
        Paint paint;
        paint.imageFilter = ImageFilter::blur(c.sigmaX, c.sigmaY);
        canvas.saveLayer(std::nullopt, paint);
        canvas.drawRect(c.horizontal ? QRectF(0, 0, 200, 400) : QRectF(0, 0, 400, 200), Paint::fill(0xFFFFFFFF));
        canvas.restore();
        const std::vector<double> values = profile(image, c.horizontal);
        const double sigma = c.horizontal ? c.sigmaX : c.sigmaY;
        EXPECT_NEAR(valueAt(values, 200 - sigma) - valueAt(values, 200 + sigma), 0.6827, 0.01)
            << "sigma " << c.sigmaX << " x " << c.sigmaY;
        EXPECT_NEAR(valueAt(values, 200), 0.5, 0.01);
    }
}

TEST(GaussianBlurTest, sigmaIsInLocalUnitsAndScalesWithTheTransform) {
    QImage image = test::blankCanvasImage(400, 40);
    Canvas canvas(image);
    canvas.scale(2, 2);
    Paint paint = Paint::fill(0xFFFFFFFF);
    paint.maskFilter = MaskFilter::blur(BlurStyle::normal, 5);  // 10 device pixels
    canvas.drawRect(QRectF(-100, -100, 200, 300), paint);
    const std::vector<double> values = profile(image, true);
    EXPECT_NEAR(valueAt(values, 190) - valueAt(values, 210), 0.6827, 0.01);
}

TEST(GaussianBlurTest, edgeModesDecideWhatLiesOutsideTheImage) {
    // Left half red, right half blue, opaque.
    QImage source = test::blankCanvasImage(64, 64);
    Canvas(source).drawRect(QRectF(0, 0, 32, 64), Paint::fill(0xFFFF0000));
    Canvas(source).drawRect(QRectF(32, 0, 32, 64), Paint::fill(0xFF0000FF));
    struct Case {
        TileMode mode;
        int leftEdgeBlue;  // -1: some blue, 0: none
        bool opaque;
    };
    for (const Case c : {Case{TileMode::clamp, 0, true}, Case{TileMode::mirror, 0, true},
                         Case{TileMode::repeat, -1, true}, Case{TileMode::decal, 0, false}}) {
        QImage image = test::blankCanvasImage(128, 128);
        Canvas canvas(image);
        Paint paint;
        paint.imageFilter = ImageFilter::blur(4, 4, c.mode);
        canvas.drawImage(source, QPointF(32, 32), paint);
        const auto edge = pixelAt(image, 32, 64);
        EXPECT_EQ(edge[3] == 255, c.opaque) << int(c.mode);
        EXPECT_EQ(edge[2] > 0, c.leftEdgeBlue != 0) << int(c.mode);
        // Only decal spreads beyond the image's own bounds.
        EXPECT_EQ(pixelAt(image, 30, 64)[3] > 0, c.mode == TileMode::decal) << int(c.mode);
    }
}

TEST(GaussianBlurTest, kernelsWiderThanTheImageKeepAUniformImageUniform) {
    QImage source = test::blankCanvasImage(16, 12);
    Canvas(source).drawColor(0xFF3080C0);
    for (const TileMode mode : {TileMode::clamp, TileMode::repeat, TileMode::mirror}) {
        QImage image = test::blankCanvasImage(16, 12);
        Paint paint;
        paint.imageFilter = ImageFilter::blur(50, 30, mode);
        Canvas(image).drawImage(source, QPointF(0, 0), paint);
        EXPECT_LE(test::maxChannelDifference(image, source), 1) << int(mode);
    }
}

// A large blur may run a band of rows at a time: the bands together give the whole blur's bytes,
// in fixed point (small sigma) and in floats, whatever the band height.
TEST(GaussianBlurTest, rowsBlurredBandByBandAreTheWholeBlur) {
    QImage source(70, 90, QImage::Format_RGBA8888_Premultiplied);
    std::uint32_t seed = 1;
    for (int y = 0; y < source.height(); ++y) {
        uchar* row = source.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[4 * x + 3] = uchar(seed >> 24);
            for (int c = 0; c < 3; ++c) row[4 * x + c] = uchar((seed >> (8 * c)) % (row[4 * x + 3] + 1u));
        }
    }
    for (const double sigma : {1.5, 6.0}) {
        const QImage whole = kernels::gaussianBlur(source, sigma, sigma, TileMode::clamp).image;
        for (const int band : {1, 7, 64}) {
            QImage out(source.size(), source.format());
            for (int top = 0; top < source.height(); top += band)
                kernels::gaussianBlurRows(source, sigma, sigma, top, top + band, out);
            EXPECT_EQ(out, whole) << "sigma " << sigma << ", bands of " << band;
        }
    }
}

// A wide mask blur runs on a shrunk coverage: it stays within a few levels of the exact blur of
// the full-size coverage, also where the shape lies partly outside the canvas.
TEST(MaskFilterTest, wideBlursMatchTheExactBlur) {
    const int side = 300;
    const double sigma = 40;
    QImage image = test::blankCanvasImage(side, side);
    Paint paint = Paint::fill(0xFF000000);
    paint.maskFilter = MaskFilter::blur(BlurStyle::normal, sigma);
    Canvas(image).drawOval(QRectF(-120, -90, 320, 260), paint);
    const int reach = kernels::gaussianRadius(sigma);
    QImage coverage(side + 2 * reach, side + 2 * reach, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(-120 + reach, -90 + reach, 320, 260));
    }
    const kernels::BlurredImage exact = kernels::gaussianBlur(coverage, sigma, sigma, TileMode::decal);
    int worst = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int expected = exact.image.constScanLine(y + reach - exact.offset.y())[x + reach - exact.offset.x()];
            worst = std::max(worst, std::abs(pixelAt(image, x, y)[3] - expected));
        }
    EXPECT_LE(worst, 3);
    EXPECT_GT(pixelAt(image, 10, 10)[3], 200);
}

TEST(MaskFilterTest, blurStylesShapeInsideAndOutside) {
    struct Case {
        BlurStyle style;
        int centre;      // alpha at the centre of the disc
        bool outside;    // some alpha 4 pixels outside the edge
        int insideEdge;  // alpha 3 pixels inside the edge: 255 exactly or below
    };
    for (const Case c : {Case{BlurStyle::normal, 255, true, 254}, Case{BlurStyle::solid, 255, true, 255},
                         Case{BlurStyle::outer, 0, true, 0}, Case{BlurStyle::inner, 255, false, 254}}) {
        QImage image = test::blankCanvasImage(100, 100);
        Paint paint = Paint::fill(0xFF000000);
        paint.maskFilter = MaskFilter::blur(c.style, 3);
        Canvas(image).drawCircle(QPointF(50, 50), 25, paint);
        EXPECT_NEAR(pixelAt(image, 50, 50)[3], c.centre, 1) << int(c.style);
        EXPECT_EQ(pixelAt(image, 79, 50)[3] > 0, c.outside) << int(c.style);
        const int inside = pixelAt(image, 72, 50)[3];
        if (c.insideEdge == 255 || c.insideEdge == 0)
            EXPECT_EQ(inside, c.insideEdge) << int(c.style);
        else
            EXPECT_LT(inside, 250) << int(c.style);
    }
}

QRect opaqueBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixelAt(image, x, y)[3] > 0) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(MorphologyTest, dilateGrowsAndErodeShrinksByTheRadius) {
    for (const bool dilate : {true, false}) {
        QImage image = test::blankCanvasImage(64, 64);
        Canvas canvas(image);
        Paint paint;
        paint.imageFilter = dilate ? ImageFilter::dilate(3, 2) : ImageFilter::erode(3, 2);
        canvas.saveLayer(std::nullopt, paint);
        canvas.drawRect(QRectF(20, 20, 20, 20), Paint::fill(0xFF00FF00));
        canvas.restore();
        EXPECT_EQ(opaqueBounds(image), dilate ? QRect(17, 18, 26, 24) : QRect(23, 22, 14, 16));
    }
}

TEST(MorphologyTest, erodeKeepsASilhouetteThatTouchesTheLayerEdge) {
    // Beyond the layer is unknown, not transparent: a shape that fills up to the edge keeps it.
    QImage image = test::blankCanvasImage(40, 40);
    Canvas canvas(image);
    Paint paint;
    paint.imageFilter = ImageFilter::erode(3, 3);
    canvas.saveLayer(std::nullopt, paint);
    canvas.drawRect(QRectF(0, 0, 20, 40), Paint::fill(0xFF00FF00));
    canvas.restore();
    EXPECT_EQ(opaqueBounds(image), QRect(0, 0, 17, 40));

    QImage solid = test::blankCanvasImage(16, 16);
    solid.fill(QColor(0, 0, 255));
    QImage drawn = test::blankCanvasImage(40, 40);
    Canvas(drawn).drawImage(solid, QPointF(10, 10), paint);
    EXPECT_EQ(opaqueBounds(drawn), QRect(10, 10, 16, 16));
}

}  // namespace
}  // namespace vd
