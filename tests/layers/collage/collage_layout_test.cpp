// The collage's cells for each layout, and the crop of a picture in a cell.
#include "layers/collage/collage_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vd {
namespace {

// QRectF's own four-number form takes a width and height; building it from two corners lets the
// expected cells below be written as edges.
QRectF ltrb(double l, double t, double r, double b) {
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// Drops the tilt, so layouts can be compared by rectangle alone; the vector comparison also checks
// count and order.
std::vector<QRectF> rects(const std::vector<CollageCell>& cells) {
    std::vector<QRectF> out;
    for (const CollageCell& cell : cells) out.push_back(cell.rect);
    return out;
}

TEST(CollageLayout, CellsOfEachLayout) {
    EXPECT_TRUE(computeCells(QRectF(0, 0, 100, 100), 2, CollageLayout::grid, {}, 0, 0, 0, 0).empty());
    EXPECT_TRUE(computeCells(QRectF(0, 0, 100, 100), 2, CollageLayout::grid, {}, 3, 50, 0, 0).empty());
    // Two gaps of 12 leave 276 of the 300 units, so each cell is 92 wide and the next one starts
    // 104 further on.
    EXPECT_EQ(rects(computeCells(QRectF(0, 0, 300, 100), 2, CollageLayout::horizontal, {}, 3, 0, 0, 12)),
              (std::vector<QRectF>{ltrb(0, 0, 92, 100), ltrb(104, 0, 196, 100), ltrb(208, 0, 300, 100)}));
    // Five cells in two columns need three rows of 100. The fifth stands alone in the last row and
    // keeps its column width of 100 instead of stretching.
    const std::vector<CollageCell> grid = computeCells(QRectF(0, 0, 200, 300), 2, CollageLayout::grid, {}, 5, 0, 0, 0);
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid[4].rect, ltrb(0, 200, 100, 300));
    // A column count of 0 acts as 1, and below, 9 columns for three cells act as 3.
    EXPECT_EQ(computeCells(QRectF(0, 0, 300, 100), 0, CollageLayout::grid, {}, 3, 0, 0, 0)[2].rect,
              ltrb(0, 100.0 / 3 * 2, 300, 100));
    EXPECT_EQ(computeCells(QRectF(0, 0, 300, 100), 9, CollageLayout::grid, {}, 3, 0, 0, 0)[2].rect,
              ltrb(200, 0, 300, 100));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The result is as if -2 and NaN counted as 1. At full width a row of two squares is 150 high
    // and a single square 300; the total of 450 shrinks to 300 as 100 and 200.
    EXPECT_EQ(rects(computeCells(QRectF(0, 0, 300, 300), 2, CollageLayout::mosaic, {1, -2, nan}, 3, 0, 0, 0)),
              (std::vector<QRectF>{ltrb(0, 0, 150, 100), ltrb(150, 0, 300, 100), ltrb(0, 100, 300, 300)}));
}

TEST(CollageLayout, PolaroidTiltsFollowTheSeed) {
    const std::vector<CollageCell> cards =
        computeCells(QRectF(0, 0, 400, 400), 2, CollageLayout::polaroid, {}, 4, 0, 0, 0);
    // No seed is passed in, so the tilts must repeat from run to run; the tolerance covers the
    // four decimals written here.
    const double expected[] = {0.0928, -0.0974, 0.0128, -0.0278};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(cards[i].rotation, expected[i], 1e-4);
    const CollageCell single = computeCells(QRectF(0, 0, 200, 100), 2, CollageLayout::polaroid, {}, 1, 0, 0, 0)[0];
    EXPECT_EQ(single.rect, QRectF(57, 7, 86, 86));
}

TEST(CollageLayout, CropOfAPictureInACell) {
    const QRectF cell(0, 0, 100, 100);
    // The picture's height comes before its width: it is 400 wide and 200 high. A square cell
    // takes a 200 x 200 crop, leaving 100 spare on either side.
    EXPECT_EQ(collageCropSrc(0, 0, cell, 200, 400, 1), QRectF(100, 0, 200, 200));
    EXPECT_EQ(collageCropSrc(-1, 0, cell, 200, 400, 1), QRectF(0, 0, 200, 200));
    // Offsets stop at 1 and -1, so 3 gives the right edge. The vertical offset moves nothing, as
    // the crop already uses the full height.
    EXPECT_EQ(collageCropSrc(3, -3, cell, 200, 400, 1), QRectF(200, 0, 200, 200));
    // Zoom 2 halves the crop to 100 x 100 about the same centre. Zoom is held between 1 and 8, as
    // the next two checks show.
    EXPECT_EQ(collageCropSrc(0, 0, cell, 200, 400, 2), QRectF(150, 50, 100, 100));
    EXPECT_EQ(collageCropSrc(0, 0, cell, 200, 400, 10), collageCropSrc(0, 0, cell, 200, 400, 8));
    EXPECT_EQ(collageCropSrc(0, 0, cell, 200, 400, 0.5), collageCropSrc(0, 0, cell, 200, 400, 1));
}

}  // namespace
}  // namespace vd
