// Save layers, the save stack and clips.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

using test::pixelAt;
using test::Rgba;

void expectNear(const Rgba& actual, const Rgba& expected, int tolerance = 1) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

QImage withBackdrop(std::uint32_t argb) {
    QImage image = test::blankCanvasImage(40, 40);
    Canvas(image).drawColor(argb);
    return image;
}

TEST(SaveLayerTest, opacityMatchesDrawingAtThatAlpha) {
    for (const std::uint32_t backdrop : {0x00000000u, 0xFF204060u, 0x80008000u}) {
        QImage layered = withBackdrop(backdrop);
        {
            Canvas canvas(layered);
            // One opaque red rectangle in a layer at 0.5 must equal red at alpha 0x80, which is
            // 128 / 255 = 0.502. With two overlapping shapes the results would differ, because a
            // layer fades them as one.
            canvas.saveLayer(std::nullopt, Paint::withOpacity(0.5));
            canvas.drawRect(QRectF(5, 5, 30, 30), Paint::fill(0xFFFF0000));
            canvas.restore();
        }
        QImage direct = withBackdrop(backdrop);
        Canvas(direct).drawRect(QRectF(5, 5, 30, 30), Paint::fill(0x80FF0000));
        EXPECT_LE(test::maxChannelDifference(layered, direct), 1) << std::hex << backdrop;
    }
}

TEST(SaveLayerTest, multiplyLayerBlendsWithTheBackdropByTheFormula) {
    QImage image = withBackdrop(0xFF80C040);
    Canvas canvas(image);
    Paint paint;
    paint.blendMode = BlendMode::multiply;
    // The mode is on the layer's paint, not the rectangle's, so the product is formed when restore
    // puts the layer on the backdrop: red 128 * 64 / 255 = 32, green 96, blue 64.
    canvas.saveLayer(std::nullopt, paint);
    canvas.drawRect(QRectF(0, 0, 40, 40), Paint::fill(0xFF4080FF));
    canvas.restore();
    // Both opaque: each channel is the product.
    expectNear(pixelAt(image, 20, 20), {0x80 * 0x40 / 255, 0xC0 * 0x80 / 255, 0x40 * 0xFF / 255, 255});
}

TEST(SaveLayerTest, nestedLayersCompose) {
    QImage image = withBackdrop(0xFF0000FF);
    Canvas canvas(image);
    canvas.saveLayer(std::nullopt, Paint::withOpacity(0.5));
    canvas.drawRect(QRectF(0, 0, 20, 40), Paint::fill(0xFFFFFFFF));
    Paint screen = Paint::withOpacity(0.5);
    screen.blendMode = BlendMode::screen;
    // While this layer is open, the outer one is its backdrop, so the red is screened against the
    // white rectangle and not against the blue.
    canvas.saveLayer(std::nullopt, screen);
    canvas.drawRect(QRectF(0, 0, 40, 40), Paint::fill(0xFFFF0000));
    canvas.restore();
    // Closing the outer layer halves the red's alpha again, to about 0.25, which leaves 255 * 0.75
    // = 191 of the blue on the right.
    canvas.restore();
    // Inner layer: red at alpha 0.5 screened over the outer layer's content (white on the
    // left, nothing on the right); the outer layer then goes over blue at alpha 0.5.
    // Left: screen(red 0.5, white) = white; over blue at 0.5 -> (128, 128, 255).
    expectNear(pixelAt(image, 10, 20), {128, 128, 255, 255});
    // Right: red at 0.5 over nothing = (128, 0, 0, 128); at 0.5 over blue -> (64, 0, 191).
    expectNear(pixelAt(image, 30, 20), {64, 0, 191, 255});
}

TEST(SaveLayerTest, colourFilterAppliesWhenTheLayerCloses) {
    QImage image = withBackdrop(0xFF000000);
    Canvas canvas(image);
    Paint paint;
    // Swap red and blue.
    paint.colorFilter = ColorFilter::matrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    canvas.saveLayer(QRectF(0, 0, 20, 40), paint);
    // The colour has no bounds of its own; the layer's right edge at 20 keeps it from the pixel
    // read at 30. At restore the filter turns (255, 128, 0) into (0, 128, 255).
    canvas.drawColor(0xFFFF8000);
    canvas.restore();
    expectNear(pixelAt(image, 10, 10), {0, 128, 255, 255});
    // Outside the layer's bounds nothing was drawn.
    expectNear(pixelAt(image, 30, 10), {0, 0, 0, 255});
}

TEST(SaveStackTest, countsSavesAndRestoresToACount) {
    QImage image = test::blankCanvasImage(10, 10);
    Canvas canvas(image);
    EXPECT_EQ(canvas.saveCount(), 1);
    // Both save and saveLayer return the count from before the call, the value that restoreToCount
    // takes to undo them.
    EXPECT_EQ(canvas.save(), 1);
    canvas.translate(3, 4);
    EXPECT_EQ(canvas.saveLayer(std::nullopt, Paint{}), 2);
    canvas.scale(2, 2);
    EXPECT_EQ(canvas.saveCount(), 3);
    // Back at count 2, the layer and the scale made inside it are gone, while the translation made
    // after the first save stays.
    canvas.restoreToCount(2);
    EXPECT_EQ(canvas.transform(), QTransform::fromTranslate(3, 4));
    canvas.restore();
    canvas.restore();  // nothing left to restore
    EXPECT_EQ(canvas.saveCount(), 1);
    EXPECT_TRUE(canvas.transform().isIdentity());
}

TEST(SaveStackTest, closingTheCanvasCompositesLayersLeftOpen) {
    QImage image = test::blankCanvasImage(10, 10);
    {
        Canvas canvas(image);
        canvas.saveLayer(std::nullopt, Paint::withOpacity(0.5));
        // No restore follows: the end of the block destroys the canvas, which closes the layer,
        // and white at 0.5 gives 128 in each premultiplied channel.
        canvas.drawColor(0xFFFFFFFF);
    }
    expectNear(pixelAt(image, 5, 5), {128, 128, 128, 128});
}

TEST(TransformTest, concatAppliesTheNewMatrixFirstIncludingPerspective) {
    QImage image = test::blankCanvasImage(100, 100);
    Canvas canvas(image);
    canvas.save();
    // The later call acts on points first: (10, 0) turns to (0, 10), then moves to (50, 60). In
    // the other order x would be -50.
    canvas.translate(50, 50);
    canvas.rotate(M_PI / 2);  // clockwise on screen: +x turns to +y
    EXPECT_NEAR(canvas.transform().map(QPointF(10, 0)).x(), 50, 1e-9);
    EXPECT_NEAR(canvas.transform().map(QPointF(10, 0)).y(), 60, 1e-9);
    canvas.restore();
    // The third argument is m13, so points are divided by 1 + 0.002 x; the restore above has left
    // the identity under it.
    QTransform perspective(1, 0, 0.002, 0, 1, 0, 0, 0, 1);
    canvas.concat(perspective);
    canvas.drawRect(QRectF(0, 0, 100, 100), Paint::fill(0xFF00FF00));
    // x' = x / (1 + 0.002 x): the far edge lands at 100 / 1.2 = 83.3.
    EXPECT_EQ(pixelAt(image, 80, 5)[3], 255);
    EXPECT_EQ(pixelAt(image, 86, 5)[3], 0);
}

TEST(ClipTest, antiAliasedClipCoversHalfAPixelByHalf) {
    QImage image = test::blankCanvasImage(20, 20);
    Canvas canvas(image);
    // The edge at 10.5 cuts column 10 in half, so it gets about 0.5 * 255 = 128.
    canvas.clipRect(QRectF(0, 0, 10.5, 20));
    canvas.drawColor(0xFFFFFFFF);
    EXPECT_EQ(pixelAt(image, 9, 5)[3], 255);
    EXPECT_NEAR(pixelAt(image, 10, 5)[3], 128, 2);
    EXPECT_EQ(pixelAt(image, 11, 5)[3], 0);
}

TEST(ClipTest, aliasedClipSnapsToPixelCentres) {
    QImage image = test::blankCanvasImage(20, 20);
    Canvas canvas(image);
    // The last argument turns anti-aliasing off: column 10 has its centre at 10.5, past the edge
    // at 10.4, so it is left out whole.
    canvas.clipRect(QRectF(0, 0, 10.4, 20), ClipOp::intersect, false);
    canvas.drawColor(0xFFFFFFFF);
    EXPECT_EQ(pixelAt(image, 9, 5)[3], 255);
    EXPECT_EQ(pixelAt(image, 10, 5)[3], 0);
}

TEST(ClipTest, clipsIntersectAndDifferenceAndRestore) {
    QImage image = test::blankCanvasImage(40, 40);
    Canvas canvas(image);
    canvas.save();
    canvas.clipRRect(RRect::fromRectXY(QRectF(0, 0, 40, 40), 10, 10));
    canvas.clipRect(QRectF(15, 15, 10, 10), ClipOp::difference);
    // The hole lies inside and does not shrink the bounds, which are those of the rounded
    // rectangle.
    EXPECT_EQ(canvas.deviceClipBounds(), QRectF(0, 0, 40, 40));
    canvas.drawColor(0xFFFF0000);
    canvas.restore();
    canvas.drawRect(QRectF(0, 0, 4, 4), Paint::fill(0xFF0000FF));  // clip gone again
    EXPECT_EQ(pixelAt(image, 20, 5)[3], 255);                      // inside the rounded rectangle
    EXPECT_EQ(pixelAt(image, 20, 20)[3], 0);                       // the hole
    EXPECT_EQ(pixelAt(image, 39, 39)[3], 0);                       // cut corner
    EXPECT_LT(pixelAt(image, 3, 3)[0], pixelAt(image, 3, 3)[2]);   // blue over the corner
}

TEST(ClipTest, aLayerUnderAnAntiAliasedClipMatchesDrawingDirectly) {
    QPainterPath circle;
    circle.addEllipse(QPointF(20, 20), 15, 15);
    QImage layered = test::blankCanvasImage(40, 40);
    {
        Canvas canvas(layered);
        canvas.clipPath(circle);
        canvas.saveLayer(std::nullopt, Paint{});
        canvas.drawColor(0xFF00FF00);
        canvas.restore();
    }
    QImage direct = test::blankCanvasImage(40, 40);
    {
        Canvas canvas(direct);
        canvas.clipPath(circle);
        canvas.drawColor(0xFF00FF00);
    }
    // The clip's edge coverage applies once, not again when the layer closes.
    EXPECT_LE(test::maxChannelDifference(layered, direct), 1);
    // The comparison needs a partly covered pixel to mean anything: coverage of 0 or 1 stays the
    // same when applied twice, while 0.5 would drop to 0.25.
    const int edge = pixelAt(direct, 30, 30)[3];  // the circle's edge runs through this pixel
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

}  // namespace
}  // namespace vd
