// Sheets of blend modes, gradients and blurs, written to the output folder for a person to
// look at; each also checks a few pixels so that a blank sheet fails.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vd {
namespace {

// Draws three sheets of labelled tiles, saves each as a picture and reads back a pixel or two.
// Each tile is a square of kTile units drawn between save and restore after a translate to its
// corner, so the drawing code uses the same coordinates in every tile and the pixel checks add
// multiples of kTile. The label is drawn after the effect on show, outside any layer, so the
// effect does not touch it.
constexpr int kTile = 120;
const QFont kLabelFont(QStringLiteral("DejaVu Sans"), 9);

// The paragraph is laid out at the tile's width, so a name longer than 120 units wraps.
void label(Canvas& canvas, const QString& text, QPointF at) {
    Paragraph paragraph(text, ParagraphStyle{kLabelFont, 0xFFFFFFFF});
    paragraph.layout(kTile);
    canvas.drawParagraph(paragraph, at);
}

// Fills the whole rectangle dark, then lays lighter 10-unit squares on every other place. Odd rows
// start one square further right, which makes the pattern alternate. Sizes are cut down to whole
// squares, so a remainder under 10 units keeps the dark base.
void checkerboard(Canvas& canvas, const QRectF& rect) {
    canvas.drawRect(rect, Paint::fill(0xFF3A3A3A));
    for (int y = 0; y < int(rect.height()) / 10; ++y)
        for (int x = (y % 2); x < int(rect.width()) / 10; x += 2)
            canvas.drawRect(QRectF(rect.left() + x * 10, rect.top() + y * 10, 10, 10), Paint::fill(0xFF555555));
}

TEST(ShowcaseTest, blendModeSheet) {
    // The grid has room for 30 tiles, so blendModeCount must not exceed that.
    const int columns = 6, rows = 5;
    QImage image = test::blankCanvasImage(columns * kTile, rows * kTile);
    Canvas canvas(image);
    for (int m = 0; m < blendModeCount; ++m) {
        // Modes fill the sheet row by row: mode 8 goes to column 2 of row 1.
        const QPointF origin((m % columns) * kTile, (m / columns) * kTile);
        canvas.save();
        canvas.translate(origin.x(), origin.y());
        // The layer opened below has no bounds of its own, so this clip is what keeps it inside
        // the tile.
        canvas.clipRect(QRectF(0, 0, kTile, kTile));
        checkerboard(canvas, QRectF(0, 0, kTile, kTile));
        // Backdrop: a horizontal rainbow fading out at the bottom; source: two translucent discs.
        canvas.saveLayer(std::nullopt, Paint{});
        Paint backdrop;
        backdrop.shader = Shader::linearGradient(QPointF(8, 0), QPointF(112, 0),
                                                 {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF});
        canvas.drawRect(QRectF(8, 8, 104, 70), backdrop);
        canvas.drawRect(QRectF(8, 78, 104, 30), Paint::fill(0x60FFFFFF));
        Paint source = Paint::fill(0xC0FF40C0);
        // The mode works inside the layer, against the backdrop there and not against the
        // checkerboard, which shows through wherever the layer ends up clear. The result is
        // dereferenced, so each index below blendModeCount has to name a mode.
        source.blendMode = *blendModeFromIndex(m);
        canvas.drawCircle(QPointF(45, 60), 34, source);
        // Only the colour changes. The second disc keeps the mode and overlaps the first between x
        // = 54 and 79, so the mode is also seen between the two discs.
        source.color = 0xFF2060FF;
        canvas.drawCircle(QPointF(80, 60), 26, source);
        canvas.restore();
        label(canvas, QString::number(m) + QStringLiteral(" ") + QString::fromUtf8(blendModeName(source.blendMode)),
              QPointF(4, kTile - 16));
        canvas.restore();
    }
    test::savePicture(image, QStringLiteral("blend_modes.png"));
    // srcOver keeps the disc's colour where it is opaque; clear leaves only the checkerboard.
    EXPECT_EQ(test::pixelAt(image, 3 * kTile + 80, 60), (test::Rgba{0x20, 0x60, 0xFF, 255}));
    // The point lies in the first disc only, as it is 29 from the second one's centre. With the
    // layer cleared there, column 5 of row 6 shows, a dark square.
    EXPECT_EQ(test::pixelAt(image, 51, 60), (test::Rgba{0x3A, 0x3A, 0x3A, 255}));
}

TEST(ShowcaseTest, gradientSheet) {
    const TileMode modes[] = {TileMode::clamp, TileMode::repeat, TileMode::mirror, TileMode::decal};
    const QStringList modeNames = {QStringLiteral("clamp"), QStringLiteral("repeat"), QStringLiteral("mirror"),
                                   QStringLiteral("decal")};
    // The last colour has zero alpha, so the checkerboard appears where the gradient runs out.
    const std::vector<std::uint32_t> colors = {0xFF1020FF, 0xFFFFFFFF, 0x00FF3000};
    const std::vector<double> stops = {0, 0.6, 1};
    QImage image = test::blankCanvasImage(4 * kTile, 4 * kTile);
    Canvas canvas(image);
    for (int i = 0; i < 4; ++i) {
        // Each row of the sheet shares one tile mode, and the gradients leave part of the tile for
        // it to fill. The fourth starts as a unit circle; its matrix stretches it to 40 by 15,
        // turns it by 30 degrees and then moves it to the tile's centre, as Qt applies the left
        // factor first.
        const Shader shaders[] = {
            Shader::linearGradient(QPointF(40, 40), QPointF(80, 80), colors, stops, modes[i]),
            Shader::radialGradient(QPointF(60, 60), 25, colors, stops, modes[i]),
            Shader::sweepGradient(QPointF(60, 60), colors, stops, modes[i], std::numbers::pi / 4, std::numbers::pi),
            Shader::radialGradient(
                QPointF(0, 0), 1, colors, stops, modes[i],
                QTransform::fromScale(40, 15) * QTransform().rotate(30) * QTransform::fromTranslate(60, 60)),
        };
        for (int k = 0; k < 4; ++k) {
            canvas.save();
            canvas.translate(k * kTile, i * kTile);
            checkerboard(canvas, QRectF(0, 0, kTile, kTile));
            Paint paint;
            paint.shader = shaders[k];
            canvas.drawRRect(RRect::fromRectXY(QRectF(6, 6, 108, 108), 12, 12), paint);
            label(canvas, modeNames[i], QPointF(8, kTile - 18));
            canvas.restore();
        }
    }
    test::savePicture(image, QStringLiteral("gradients.png"));
    // The first gradient starts at (40, 40), so the point (20, 20) lies before it and takes the
    // first colour.
    EXPECT_EQ(test::pixelAt(image, 20, 20), (test::Rgba{0x10, 0x20, 0xFF, 255}));  // clamped start colour
}

TEST(ShowcaseTest, blurSheet) {
    QImage image = test::blankCanvasImage(4 * kTile, 3 * kTile);
    Canvas canvas(image);
    canvas.drawColor(0xFF26303A);
    // Row 1: image-filter blur at growing sigma, clamp and decal.
    const double sigmas[] = {0.75, 3, 8, 16};
    for (int i = 0; i < 4; ++i) {
        canvas.save();
        canvas.translate(i * kTile, 0);
        Paint paint;
        paint.imageFilter = ImageFilter::blur(sigmas[i], sigmas[i], i % 2 ? TileMode::decal : TileMode::clamp);
        canvas.saveLayer(QRectF(10, 10, 100, 100), paint);
        // The layer is filled with the sheet's own background colour, so the shapes blur into it
        // and edges that fade under decal do not stand out.
        canvas.drawRect(QRectF(10, 10, 100, 100), Paint::fill(0xFF26303A));
        canvas.drawRect(QRectF(30, 30, 25, 60), Paint::fill(0xFFFFC040));
        canvas.drawCircle(QPointF(78, 55), 20, Paint::fill(0xFF40C0FF));
        canvas.restore();
        label(canvas, QStringLiteral("sigma %1").arg(sigmas[i]), QPointF(8, kTile - 18));
        canvas.restore();
    }
    // Row 2: mask filter styles.
    const BlurStyle styles[] = {BlurStyle::normal, BlurStyle::solid, BlurStyle::outer, BlurStyle::inner};
    const QStringList styleNames = {QStringLiteral("normal"), QStringLiteral("solid"), QStringLiteral("outer"),
                                    QStringLiteral("inner")};
    for (int i = 0; i < 4; ++i) {
        canvas.save();
        canvas.translate(i * kTile, kTile);
        Paint paint = Paint::fill(0xFFFFFFFF);
        paint.maskFilter = MaskFilter::blur(styles[i], 6);
        canvas.drawCircle(QPointF(60, 55), 30, paint);
        label(canvas, styleNames[i], QPointF(8, kTile - 18));
        canvas.restore();
    }
    // Row 3: dilate, erode, a drop shadow made of blur + colour filter, and a blurred stroke.
    const QString morphNames[] = {QStringLiteral("dilate 4"), QStringLiteral("erode 4"), QStringLiteral("shadow"),
                                  QStringLiteral("stroke blur")};
    for (int i = 0; i < 4; ++i) {
        canvas.save();
        canvas.translate(i * kTile, 2 * kTile);
        QPainterPath star;
        // Ten points, 36 degrees apart, alternate between radius 40 and 16 and give five tips. The
        // first angle points straight up, so k = 0 lands at (60, 15).
        for (int k = 0; k < 10; ++k) {
            const double a = k * std::numbers::pi / 5 - std::numbers::pi / 2;
            const double r = k % 2 ? 16 : 40;
            const QPointF p(60 + r * std::cos(a), 55 + r * std::sin(a));
            k == 0 ? star.moveTo(p) : star.lineTo(p);
        }
        // Without closing, the stroked star would have two line ends instead of a join at its top
        // tip.
        star.closeSubpath();
        Paint paint = Paint::fill(0xFF80FF80);
        if (i == 0) paint.imageFilter = ImageFilter::dilate(4, 4);
        if (i == 1) paint.imageFilter = ImageFilter::erode(4, 4);
        // The shadow is a separate draw of the same path and has to come before the star to lie
        // beneath it.
        if (i == 2) {
            Paint shadow = Paint::fill(0xFF000000);
            // srcIn keeps the star's coverage and replaces its colour: full coverage becomes black
            // at alpha 0xB0, about 69 percent.
            shadow.colorFilter = ColorFilter::mode(0xB0000000, BlendMode::srcIn);
            shadow.imageFilter = ImageFilter::compose(ImageFilter::matrix(QTransform::fromTranslate(5, 7)),
                                                      ImageFilter::blur(4, 4, TileMode::decal));
            canvas.drawPath(star, shadow);
        }
        if (i == 3) {
            // This replaces the whole paint, so the green fill is gone and only the outline is
            // drawn.
            paint = Paint::stroke(0xFFFF80FF, 3);
            paint.strokeJoin = StrokeJoin::round;
            paint.maskFilter = MaskFilter::blur(BlurStyle::solid, 3);
        }
        canvas.drawPath(star, paint);
        label(canvas, morphNames[i], QPointF(8, kTile - 18));
        canvas.restore();
    }
    test::savePicture(image, QStringLiteral("blurs.png"));
    EXPECT_EQ(test::pixelAt(image, kTile + 60, kTile + 55), (test::Rgba{255, 255, 255, 255}));         // solid: centre
    EXPECT_EQ(test::pixelAt(image, 2 * kTile + 60, kTile + 55), (test::Rgba{0x26, 0x30, 0x3A, 255}));  // outer: empty
}

}  // namespace
}  // namespace vd
