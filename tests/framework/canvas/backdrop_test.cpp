// Layers that start out as a filtered copy of what lies behind them (frosted glass).
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/paragraph.h"

#include <gtest/gtest.h>

#include <random>

namespace vd {
namespace {

// Stripes, circles and noise: a background on which a wrong blur shows.
QImage busyBackground(int width, int height) {
    // The fixed seed makes the picture the same on each call with the same size, so a blurred copy
    // and its reference can start from equal pixels.
    QImage image = test::blankCanvasImage(width, height);
    Canvas canvas(image);
    Paint gradient;
    gradient.shader =
        Shader::linearGradient(QPointF(0, 0), QPointF(width, height), {0xFF1E3C72, 0xFFE94057, 0xFFF27121, 0xFF2A9D8F});
    canvas.drawPaint(gradient);
    for (int i = 0; i < width; i += 24) canvas.drawRect(QRectF(i, 0, 8, height), Paint::fill(0x90FFFFFF));
    std::mt19937 random(3);
    for (int i = 0; i < 40; ++i) {
        const double x = random() % width, y = random() % height, r = 8 + random() % 40;
        canvas.drawCircle(QPointF(x, y), r, Paint::fill(0xFF000000u | (random() & 0xFFFFFF)));
    }
    // The dots sit four pixels apart on every second row and move one pixel right from one such
    // row to the next: rows 0, 2, 4 and 6 start at x = 0, 1, 2 and 3, and row 8 at 0 again.
    for (int y = 0; y < height; y += 2)
        for (int x = (y / 2) % 4; x < width; x += 4) test::setPixel(image, x, y, {255, 255, 255, 255});
    return image;
}

// Opens a layer with a backdrop filter and closes it with nothing drawn, so restore puts down just
// the filtered background, cut by the clip. Working on a copy leaves the caller's image sharp for
// comparison.
QImage backdropBlurred(const QImage& background, const QRectF& clip, double sigma) {
    QImage image = background.copy();
    Canvas canvas(image);
    canvas.clipRect(clip);
    canvas.saveLayer(std::nullopt, Paint{}, ImageFilter::blur(sigma, sigma));
    canvas.restore();
    return image;
}

int maxDifferenceIn(const QImage& a, const QImage& b, const QRect& area) {
    return test::maxChannelDifference(a.copy(area), b.copy(area));
}

TEST(BackdropTest, blursWhatLiesBehindOnlyInsideTheClip) {
    const QImage background = busyBackground(160, 120);
    const QRect clip(40, 30, 70, 50);
    for (const double sigma : {2.0, 6.0}) {
        const QImage image = backdropBlurred(background, clip, sigma);
        // The reference blurs the whole background, so pixels beyond the clip feed the result near
        // its edges. The backdrop has to take them in as well to stay within one level.
        const QImage expected = kernels::gaussianBlur(background, sigma, sigma, TileMode::clamp).image;
        EXPECT_LE(maxDifferenceIn(image, expected, clip), 1) << sigma;
        // Outside the clip the background stays as it was.
        QImage outside = image.copy();
        QImage original = background.copy();
        // The same black rectangle in both copies makes the clip area equal, so the comparison of
        // whole images measures only what lies outside.
        for (QImage* im : {&outside, &original}) {
            Canvas canvas(*im);
            canvas.drawRect(QRectF(clip), [] {
                Paint paint = Paint::fill(0xFF000000);
                paint.blendMode = BlendMode::src;
                return paint;
            }());
        }
        EXPECT_EQ(test::maxChannelDifference(outside, original), 0);
    }
}

TEST(BackdropTest, largeBlursOnAShrunkCopyStayCloseToTheExactBlur) {
    const QImage background = busyBackground(400, 300);
    const QRect clip(60, 50, 260, 180);
    for (const double sigma : {10.0, 20.0}) {
        const QImage image = backdropBlurred(background, clip, sigma);
        const QImage expected = kernels::gaussianBlur(background, sigma, sigma, TileMode::clamp).image;
        EXPECT_LE(maxDifferenceIn(image, expected, clip), 3) << sigma;
    }
}

TEST(BackdropTest, glassAndNoticeCardsOverABusyBackground) {
    QImage image = busyBackground(640, 400);
    {
        Canvas canvas(image);
        // The glass surface: blur 10 behind, a light fill at 55 %, a hairline rim.
        const RRect glass = RRect::fromRectXY(QRectF(40, 60, 300, 200), 24, 24);
        canvas.save();
        canvas.clipRRect(glass);
        canvas.saveLayer(std::nullopt, Paint{}, ImageFilter::blur(10, 10));
        // The alpha 0x8C is 140 of 255, about 55 %.
        canvas.drawPaint(Paint::fill(0x8CF4F4F8));
        canvas.restore();
        // The first restore closes the layer through the clip and this one removes the clip. The
        // rim is centred on the outline, so under the clip its outer half would be cut away.
        canvas.restore();
        canvas.drawRRect(glass, Paint::stroke(0x66FFFFFF, 1));
        // The notice card: blur 20, a darker tint, under a rotation.
        canvas.save();
        // The card's rectangle is centred on the origin, so moving first and rotating second turns
        // it about its own centre at (470, 250).
        canvas.translate(470, 250);
        canvas.rotate(-0.12);
        const RRect notice = RRect::fromRectXY(QRectF(-120, -70, 240, 140), 18, 18);
        canvas.clipRRect(notice);
        canvas.saveLayer(std::nullopt, Paint{}, ImageFilter::blur(20, 20));
        canvas.drawPaint(Paint::fill(0x66202028));
        Paragraph text(QStringLiteral("Notice"), ParagraphStyle{QFont(QStringLiteral("DejaVu Sans"), 20), 0xFFFFFFFF});
        text.layout(200);
        canvas.drawParagraph(text, QPointF(-100, -55));
        canvas.restore();
        canvas.restore();
    }
    test::savePicture(image, QStringLiteral("backdrop_glass.png"));
    // Inside the glass the fine stripes and dots are gone: neighbouring pixels barely differ.
    int roughInside = 0;
    // The scanned area keeps 40 pixels away from each side of the glass, clear of the rim and the
    // rounded corners.
    for (int y = 100; y < 220; ++y)
        for (int x = 80; x < 300; ++x)
            roughInside =
                std::max(roughInside, std::abs(test::pixelAt(image, x, y)[1] - test::pixelAt(image, x + 1, y)[1]));
    // An unblurred dot would show even through the fill: white 255 beside a green of 60 differs by
    // 195, of which 45 % remains, about 88.
    EXPECT_LT(roughInside, 12);
}

}  // namespace
}  // namespace vd
