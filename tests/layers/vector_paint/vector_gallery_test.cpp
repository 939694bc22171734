// One picture of every shape, cap and arrow kind, each tile inked; saved under VD_KEEP_RENDER to
// be looked at.
#include "layers/line/line_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "vector_paint_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vd {
namespace {

// Builds one layer for each look worth checking by eye, renders each into its own tile of 160 by
// 160 and lays the tiles out on a white sheet. The helpers return shared layer pointers, so shapes
// and lines sit in one list and go through the same render call. The automatic check asks only
// that each tile holds enough ink; the sheet itself is for a person to look at, and is saved only
// on request.
LayerPtr galleryShape(QRectF box, ShapeLayerFields fields) {
    LayerCommon common;
    common.id = "s";
    common.bounds = box;
    return std::make_shared<ShapeLayer>(common, fields);
}

LayerPtr galleryLine(LineLayerFields fields) {
    LayerCommon common;
    common.id = "l";
    return std::make_shared<LineLayer>(common, fields);
}

TEST(VectorGallery, EveryKindInks) {
    const FillStyle blue(SolidFill{0xFF2060D0u});
    const FillStyle ink(SolidFill{0xFF202020u});
    const FillStyle warm(GradientFill{.stops = {{0xFFFFB020u, 0}, {0xFFE0306Au, 1}}});
    std::vector<LayerPtr> tiles;
    // Corner styles, skew and stars.
    for (CornerStyle style : {CornerStyle::round, CornerStyle::inverted, CornerStyle::chamfer})
        tiles.push_back(galleryShape({20, 20, 120, 90}, {.fillStyle = blue, .strokeStyle = ink, .strokeWidth = 4,
                                                         .cornerTopLeft = 30, .cornerTopRight = 30,
                                                         .cornerBottomLeft = 30, .cornerBottomRight = 30,
                                                         .cornerStyleTopLeft = style, .cornerStyleTopRight = style,
                                                         .cornerStyleBottomLeft = style,
                                                         .cornerStyleBottomRight = style}));
    // Skewed on both axes at once, with a margin left in the tile for the overhang.
    tiles.push_back(galleryShape({40, 30, 80, 80}, {.fillStyle = warm, .skewX = 25, .skewY = 10}));
    tiles.push_back(galleryShape({20, 20, 120, 120}, {.shapeType = ShapeType::star, .fillStyle = warm,
                                                      .starPoints = 5, .starInnerRatio = 0.45}));
    // The rounding is unlinked so that the outer points (0.5) and the inner ones (0.2) can differ.
    tiles.push_back(galleryShape({20, 20, 120, 120}, {.shapeType = ShapeType::star, .fillStyle = blue,
                                                      .strokeStyle = ink, .strokeWidth = 3, .starPoints = 8,
                                                      .starOuterRounding = 0.5, .starInnerRounding = 0.2,
                                                      .isStarRoundingLinked = false}));
    // Every cap at both ends, then tapered arrows straight and curved.
    for (ArrowCap cap : {ArrowCap::triangle, ArrowCap::openV, ArrowCap::dot, ArrowCap::square, ArrowCap::triangleNode})
        tiles.push_back(galleryLine({.start = {30, 110}, .end = {130, 40}, .strokeStyle = ink, .strokeWidth = 4,
                                     .startCap = cap, .endCap = cap}));
    for (double taper : {0.0, 1.0})
        tiles.push_back(galleryLine({.start = {20, 130}, .end = {140, 30}, .controlPoint = QPointF(30, 30),
                                     .strokeStyle = warm, .strokeWidth = 14, .endCap = ArrowCap::triangle,
                                     .endCapLength = 36, .endCapWidth = 40, .taper = taper}));
    tiles.push_back(galleryLine({.start = {20, 80}, .end = {140, 80}, .strokeStyle = blue, .strokeWidth = 10,
                                 .endCap = ArrowCap::triangle, .endCapLength = 30, .endCapWidth = 34, .taper = 1}));

    const int columns = 5;
    // Rounds up so that a partly filled last row still gets space: 14 tiles give (14 + 4) / 5 = 3
    // rows, with the last cell left white.
    const int rows = int(tiles.size() + columns - 1) / columns;
    QImage sheet(columns * 160, rows * 160, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::white);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const QImage tile = test::renderBody(*tiles[i], {160, 160});
        // The tile's number in the message follows the order of the pushes above, which is how to
        // find the layer that failed.
        EXPECT_GT(test::inkCount(tile), 200) << "tile " << i;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                const QRgb p = tile.pixel(x, y);
                const int a = qAlpha(p);
                // A clear pixel leaves the sheet's white as it is.
                if (a == 0) continue;
                // Source-over on white for premultiplied channels. As c is at most a, the sum
                // can't pass 255: black at alpha 128 gives 0 + 127.
                const auto over = [a](int c) { return c + (255 - a); };
                // Column from the remainder, row from the quotient: tile 7 starts at x 320, y 160.
                sheet.setPixel(int(i % columns) * 160 + x, int(i / columns) * 160 + y,
                               qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p))));
            }
    }
    // Without the variable the array is empty, and the test leaves no file behind.
    const QByteArray keep = qgetenv("VD_KEEP_RENDER");
    if (!keep.isEmpty()) sheet.save(QString::fromUtf8(keep) + "/vector_gallery.png");
}

}  // namespace
}  // namespace vd
