// Shapes and vector icons paint their outlines: fills, strokes, gradients over the bounds, raster
// bounds that hold skew and stroke, masks, and holes by the even-odd rule (checked against rsvg).
#include "layers/shape_layer/shape_layer.h"
#include "layers/shape_layer/shape_mask.h"
#include "layers/vector_icon/vector_icon_layer.h"
#include "vector_paint_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks how shapes and vector icons turn their fields into outlines, raster bounds and pixels.
// The tests place a layer in a box with the helpers, then compare buildPath and rasterBounds with
// hand-worked rectangles or probe the image that renderBody returns. Raster bounds must hold all
// that is painted, so strokes and skew appear in both kinds of check. The last test draws the same
// path data with an external renderer and compares coverage pixel by pixel.
LayerCommon commonAt(QRectF bounds) {
    LayerCommon common;
    common.id = "l";
    common.bounds = bounds;
    return common;
}

ShapeLayer shape(QRectF bounds, ShapeLayerFields fields) { return ShapeLayer(commonAt(bounds), fields); }

TEST(ShapePaint, FillsThenStrokesTheOutlineAndAnEmptyBoxDrawsNothing) {
    ShapeLayerFields fields{.fillStyle = FillStyle(SolidFill{0xFF0000FFu}),
                            .strokeStyle = FillStyle(SolidFill{0xFFFF0000u}),
                            .strokeWidth = 10};
    const QImage image = test::renderBody(shape({50, 50, 100, 100}, fields));
    EXPECT_EQ(image.pixel(100, 100), 0xFF0000FFu);
    // One pixel inside the left edge, where the inner half of the stroke covers the fill.
    EXPECT_EQ(image.pixel(51, 100), 0xFFFF0000u) << "the stroke lies over the fill";
    // Half of the stroke of 10 falls outside the box: 50 - 5 = 45, and 100 + 2 * 5 = 110.
    EXPECT_EQ(test::inkBox(image), QRect(45, 45, 110, 110));
    // With a width of 0 even the stroke is left out, and the outline itself is empty.
    EXPECT_EQ(test::inkCount(test::renderBody(shape({50, 50, 0, 100}, fields))), 0);
    EXPECT_TRUE(shape({50, 50, 0, 100}, fields).buildPath().isEmpty());

    fields.fillStyle.reset();
    fields.strokeStyle.reset();
    const ShapeLayer bare = shape({50, 50, 100, 100}, fields);
    EXPECT_EQ(test::inkCount(test::renderBody(bare)), 0);
    EXPECT_FALSE(bare.buildPath().isEmpty()) << "the outline still serves masks and text wrap";
    // The mask paints the full box for a shape that has neither fill nor stroke, so it can't
    // depend on the body's paint.
    const QImage mask = test::paintWith([&](Canvas& c) { ShapeMask::paintAlpha(c, bare); });
    EXPECT_EQ(test::inkBox(mask), QRect(50, 50, 100, 100));
}

TEST(ShapePaint, RasterBoundsHoldTheStrokeAndTheSkewOverhang) {
    struct Case {
        ShapeLayerFields fields;
        QRectF expected;
    };
    const QRectF box(0, 0, 100, 50);
    // A stroke adds half its width plus 1, so 4 gives 3, but only with both a style and a width
    // above 0. Skew adds half the other side times the tangent: 45 degrees over a height of 50
    // gives 25 left and right, and over a width of 100 gives 50 above and below, whatever the
    // sign. An ellipse gets no overhang from skew.
    const Case cases[] = {
        {{.strokeStyle = FillStyle(SolidFill{0xFF000000u}), .strokeWidth = 4}, box.adjusted(-3, -3, 3, 3)},
        {{.strokeStyle = FillStyle(SolidFill{0xFF000000u}), .strokeWidth = 0}, box},
        {{.strokeWidth = 4}, box},
        {{.skewX = 45}, box.adjusted(-25, 0, 25, 0)},
        {{.skewY = -45}, box.adjusted(0, -50, 0, 50)},
        {{.shapeType = ShapeType::ellipse, .skewX = 45}, box},
    };
    for (const Case& c : cases) {
        const QRectF bounds = shape(box, c.fields).rasterBounds();
        EXPECT_NEAR(bounds.left(), c.expected.left(), 1e-9);
        EXPECT_NEAR(bounds.top(), c.expected.top(), 1e-9);
        EXPECT_NEAR(bounds.right(), c.expected.right(), 1e-9);
        EXPECT_NEAR(bounds.bottom(), c.expected.bottom(), 1e-9);
        // The expected numbers alone could agree with a wrong outline, so the real path must also
        // fit inside the bounds.
        EXPECT_TRUE(bounds.contains(shape(box, c.fields).buildPath().boundingRect()));
    }
}

TEST(ShapePaint, AGradientSpansTheBoundsWhateverTheOutline) {
    GradientFill gradient{.stops = {{0xFFFF0000u, 0}, {0xFF0000FFu, 1}}, .angle = 0};
    const QRectF box(0, 50, 200, 100);
    const QImage rectangle = test::renderBody(shape(box, {.fillStyle = FillStyle(gradient)}));
    const QImage star =
        test::renderBody(shape(box, {.shapeType = ShapeType::star, .fillStyle = FillStyle(gradient)}));
    // Equal colours at the same point mean that the gradient is laid over the box, not over the
    // star's own extent.
    EXPECT_EQ(star.pixel(100, 100), rectangle.pixel(100, 100));
    // Angle 0 starts at the right edge.
    EXPECT_GT(qRed(rectangle.pixel(195, 100)), 230);
    EXPECT_GT(qBlue(rectangle.pixel(5, 100)), 230);
}

TEST(VectorIconPaint, FitsTheViewBoxAndCutsHolesByTheEvenOddRule) {
    // Both squares run in the same direction, so a non-zero fill would leave the centre solid;
    // only the even-odd rule opens the hole.
    const std::string ring = "M2 2H22V22H2Z M7 7H17V17H7Z";
    const VectorIconLayer icon(commonAt({0, 0, 100, 50}), ring, QSizeF(24, 24), FillStyle(SolidFill{0xFF000000u}));
    // The smaller scale wins: 50 / 24 against 100 / 24. The icon is then 50 wide, centred with 25
    // on each side, and the ring starts 2 view box units further in, at about 29.17.
    EXPECT_NEAR(icon.buildPath().boundingRect().left(), 25 + 2 * 50.0 / 24, 1e-9);
    const QImage image = test::renderBody(icon);
    EXPECT_EQ(qAlpha(image.pixel(50, 25)), 0) << "the inner square is a hole";
    // Maps to about x 4 in the view box, between the outer edge at 2 and the hole's edge at 7.
    EXPECT_EQ(qAlpha(image.pixel(33, 25)), 255);
    const VectorIconLayer full(commonAt({0, 0, 100, 50}), "M0 0H24V24H0Z", QSizeF(24, 24),
                               FillStyle(SolidFill{0xFF000000u}));
    EXPECT_EQ(full.buildPath().boundingRect(), QRectF(25, 0, 50, 50));
    // A view box with a zero side gives no usable scale, so the path keeps its own units and isn't
    // centred either.
    const VectorIconLayer unscaled(commonAt({0, 0, 100, 50}), "M0 0H24V24H0Z", QSizeF(0, 24),
                                   FillStyle(SolidFill{0xFF000000u}));
    EXPECT_EQ(unscaled.buildPath().boundingRect(), QRectF(0, 0, 24, 24));
}

TEST(VectorIconPaint, AStrokeWidensTheRasterBoundsByHalfItsWidthAndOne) {
    const VectorIconLayer icon(commonAt({0, 0, 100, 50}), "M0 0H24V24H0Z", QSizeF(24, 24), std::nullopt,
                               FillStyle(SolidFill{0xFF000000u}), 6);
    // Half of 6 plus 1 is 4 on each side, so 100 by 50 grows to 108 by 58.
    EXPECT_EQ(icon.rasterBounds(), QRectF(-4, -4, 108, 58));
    // The last argument is the stroke width; at 0 the bounds shrink back to the box even though a
    // stroke style is still set.
    EXPECT_EQ(icon.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0)->rasterBounds(),
              QRectF(0, 0, 100, 50));
}

// rsvg-convert draws the same path data into the same box; the coverage must agree.
// Filled with holes, and stroked along open sub-paths with round joins and flat ends.
TEST(VectorIconPaint, MatchesRsvgOnTheSamePathData) {
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    if (rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed";
    struct Case {
        std::string d;
        bool fill;
        double strokeWidth;  // layer units; the view box is scaled by 200 / 24
    };
    const Case cases[] = {
        {"M12 2a10 10 0 1 0 0.01 0Z M12 6a6 6 0 1 1 -0.01 0Z M4 20L20 4L21 5L5 21Z", true, 0},
        {"M4 12h16 M12 4v10 M5 19L12 15L19 19 M3 3L8 8L3 8", false, 12},
    };
    for (const Case& c : cases) {
        const std::optional<FillStyle> fill =
            c.fill ? std::optional<FillStyle>(SolidFill{0xFF000000u}) : std::nullopt;
        const std::optional<FillStyle> stroke =
            c.strokeWidth > 0 ? std::optional<FillStyle>(SolidFill{0xFF000000u}) : std::nullopt;
        const VectorIconLayer icon(commonAt({0, 0, 200, 200}), c.d, QSizeF(24, 24), fill, stroke, c.strokeWidth);
        const QImage ours = test::renderBody(icon);
        // Lives for one case only: the directory and both files go when the loop body ends, so the
        // PNG has to be loaded before then.
        QTemporaryDir dir;
        const QString svg = dir.filePath("icon.svg"), png = dir.filePath("icon.png");
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString paint = c.fill ? QStringLiteral("fill-rule='evenodd'")
                                     : QStringLiteral("fill='none' stroke='black' stroke-linejoin='round' "
                                                      "stroke-width='%1'")
                                           .arg(c.strokeWidth * 24 / 200);
        file.write(QString("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200' viewBox='0 0 24 24'>"
                           "<path %1 d='%2'/></svg>")
                       .arg(paint, QString::fromStdString(c.d))
                       .toUtf8());
        // Flushes the SVG to disk before the other process opens it.
        file.close();
        // Waits for the program to finish, so the PNG is complete when it is read.
        ASSERT_EQ(QProcess::execute(rsvg, {svg, "-o", png}), 0);
        const QImage theirs = QImage(png).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        // Also stops on a PNG that failed to load, since a null image has size 0 by 0; the pixel
        // loop needs equal sizes.
        ASSERT_EQ(theirs.size(), ours.size());
        int both = 0, either = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                // Counting a pixel as covered from half alpha up keeps small antialiasing
                // differences out of the comparison.
                const bool a = qAlpha(ours.pixel(x, y)) > 127, b = qAlpha(theirs.pixel(x, y)) > 127;
                both += a && b;
                either += a || b;
            }
        // Two blank images would otherwise agree perfectly, and the ratio below would divide by
        // zero.
        ASSERT_GT(either, 0);
        // Shared pixels over pixels covered by either: with 10000 covered, at most 100 may differ.
        EXPECT_GE(double(both) / either, 0.99) << c.d;
    }
}

}  // namespace
}  // namespace vd
