// The colour-matrix route: its builders, their order, and the hue rotation against rsvg-convert's
// feColorMatrix.
#include "engine/adjustment/color_matrix.h"
#include "framework/canvas/canvas.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/graded_image.h"
#include "support/python_runner.h"
#include "support/test_paths.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

// Checks the 4 x 5 colour matrices that stand for simple adjustments, first by their entries and
// then by the pixels they produce. Entries run row by row, five to a row, with the added offset
// last and in 0..255 units. The closing test sends one picture through the shader program and
// through the matrix filter on a canvas, and holds both to within one level of what rsvg-convert
// draws.
void expectMatrixNear(const ColorMatrix& actual, const ColorMatrix& expected, double tolerance) {
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

TEST(ColorMatrix, ContrastAppliesBeforeBrightness) {
    ImageAdjustments a;
    a.brightness = 0.1;
    a.contrast = 0.5;
    const ColorMatrix m = composedMatrixFor(a);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(m[5 * row + row], 1.5, 1e-12);
        // Contrast 0.5 scales by 1.5 around 128, which adds 128 - 192 = -64; brightness then adds
        // 0.1 * 255 = 25.5, giving -38.5. In the other order the brightness would be scaled as
        // well and the offset would be -25.75.
        EXPECT_NEAR(m[5 * row + 4], -38.5, 1e-9);
    }
    expectMatrixNear(composedMatrixFor(ImageAdjustments{}), kIdentityColorMatrix, 0);
}

TEST(ColorMatrix, HueRotationRowsAndFullTurn) {
    const ColorMatrix half = hueMatrix(180);
    // At 180 degrees the cosine is -1 and the sine 0, so the first entry is 0.213 - 0.787 =
    // -0.574, and the other two are twice their weights, 2 * 0.715 and 2 * 0.072.
    EXPECT_NEAR(half[0], -0.574, 1e-9);
    EXPECT_NEAR(half[1], 1.43, 1e-9);
    EXPECT_NEAR(half[2], 0.144, 1e-9);
    expectMatrixNear(hueMatrix(360), kIdentityColorMatrix, 1e-12);
}

TEST(ColorMatrix, HueAndSaturationStayOutWhenNotIncluded) {
    ImageAdjustments a;
    a.saturation = 0.7;
    a.hueShift = 40;
    // With the flag off, hue and saturation must leave no trace in the matrix, so a caller can
    // apply them elsewhere without getting them twice.
    expectMatrixNear(composedMatrixFor(a, false), kIdentityColorMatrix, 0);
    // Saturation -1 makes the three colour rows alike. The weights add up to 1, so a grey pixel
    // keeps its level.
    const ColorMatrix grey = saturationMatrix(-1);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(grey[5 * row], 0.2126, 1e-12);
        EXPECT_NEAR(grey[5 * row + 1], 0.7152, 1e-12);
        EXPECT_NEAR(grey[5 * row + 2], 0.0722, 1e-12);
    }
    expectMatrixNear(composeColorMatrices({}), kIdentityColorMatrix, 0);
}

// A photo-like opaque picture of smooth colour ramps.
QImage colourRamps(int width, int height) {
    // Dividing by width - 1 and height - 1 lets the ramps reach 255 at the far edges, but it needs
    // a picture at least two pixels wide and high.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / (width - 1), 255 * y / (height - 1), (x * 7 + y * 3) % 256));
    return image;
}

TEST(ColorMatrix, HueNinetyMatchesRsvgConvert) {
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed";
    QTemporaryDir dir;
    const QImage source = colourRamps(64, 48);
    const QString input = dir.filePath("in.png"), svg = dir.filePath("hue.svg"), peer = dir.filePath("peer.png");
    ASSERT_TRUE(source.save(input));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SVG filters work in linear light unless told otherwise, so the sRGB setting is what makes
    // the numbers comparable with a matrix applied to the stored bytes.
    file.write(
        QString(
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="48">
<filter id="f" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">
<feColorMatrix type="hueRotate" values="90"/></filter>
<image width="64" height="48" xlink:href="file://%1" filter="url(#f)"/></svg>)svg")
            .arg(input)
            .toUtf8());
    // Closing writes out the buffered text; the other process could otherwise read an empty or
    // cut-off file.
    file.close();
    QProcess rsvg;
    rsvg.start("rsvg-convert", {"--unlimited", "-o", peer, svg});
    ASSERT_TRUE(rsvg.waitForFinished(60000));
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
    const QImage expected = QImage(peer).convertToFormat(QImage::Format_RGBA8888);
    ImageAdjustments a;
    a.hueShift = 90;
    // The program's route (hue needs it) and the matrix route the layers fall back to.
    ASSERT_TRUE(ensureAdjustmentShaderReady());
    const QImage viaProgram = gradeImageSync(a, nullptr, nullptr, source);
    QImage viaMatrix(source.size(), QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined bytes, so it is cleared before anything is drawn over it.
    viaMatrix.fill(Qt::transparent);
    Canvas canvas(viaMatrix);
    Paint paint;
    paint.colorFilter = ColorFilter::matrix(composedMatrixFor(a));
    canvas.drawImageRect(source, QRectF(source.rect()), QRectF(source.rect()), paint);
    for (const QImage& ours : {viaProgram, viaMatrix}) {
        const QImage rgba = ours.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(rgba.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < rgba.height(); ++y)
            for (int x = 0; x < rgba.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst,
                                     std::abs(rgba.constScanLine(y)[4 * x + c] - expected.constScanLine(y)[4 * x + c]));
        // One level of difference is allowed for rounding. Alpha is left out of the comparison, as
        // the source is opaque.
        EXPECT_LE(worst, 1);
    }
}

}  // namespace
}  // namespace vd
