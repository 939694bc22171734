/*
 * Runs the mosaic, fragment, mezzotint, pointillize, colour halftone and facet filters on small
 * images and checks the pixels they return. Some expected values are worked out by hand, one set
 * comes from a numpy script, and the others are properties such as flat areas staying unchanged.
 * The filter calls take test::noCancel() and their results pass through test::settle. Pixels read
 * with test::rgbaAt are premultiplied, so half-covered red reads as 128 in both red and alpha.
 */
#include "../engine/filter_test_images.h"
#include "family_test_support.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/pixelate/color_halftone.h"
#include "engine/filters/pixelate/facet.h"
#include "engine/filters/pixelate/fragment.h"
#include "engine/filters/pixelate/mezzotint.h"
#include "engine/filters/pixelate/mosaic.h"
#include "engine/filters/pixelate/pointillize.h"
#include "support/settle_task.h"


#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(Mosaic, CellsStartAtTheOriginAndAveragePremultipliedBytes) {
    QImage row(20, 1, QImage::Format_RGBA8888_Premultiplied);
    for (int x = 0; x < 20; ++x) row.setPixelColor(x, 0, QColor(x * 10, 0, 0));
    // With the origin at 3 and cells of 10, the row splits into columns 0 to 2, 3 to 12 and 13 to
    // 19. A cut cell averages only the pixels it has: the last one divides by 7, not 10.
    const QImage out = test::settle(mosaic(row, {3, 0, 10}, test::noCancel()));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(qRed(test::rgbaAt(out, x, 0)), 10) << x;    // mean of 0, 10, 20
    for (int x = 3; x < 13; ++x) EXPECT_EQ(qRed(test::rgbaAt(out, x, 0)), 75) << x;   // mean of 30 .. 120
    EXPECT_EQ(qRed(test::rgbaAt(out, 13, 0)), 160);                                    // mean of 130 .. 190

    QImage pair(2, 1, QImage::Format_RGBA8888_Premultiplied);
    pair.setPixelColor(0, 0, QColor(255, 0, 0));
    pair.setPixel(1, 0, 0);
    const QImage half = test::settle(mosaic(pair, {0, 0, 2}, test::noCancel()));
    // Red and alpha both average to 127.5 and round up to 128. The colour therefore stays pure red
    // at half strength and does not darken towards the clear neighbour.
    EXPECT_EQ(test::rgbaAt(half, 1, 0), qRgba(128, 0, 0, 128));
}

TEST(Mosaic, EqualsANumpyBlockMean) {
    // Neither side is a multiple of 6: 47 leaves a last column of cells 5 wide and 61 a last row 1
    // high. Row 5 gets alphas from 0 to 230 so that partly transparent pixels are averaged too.
    QImage picture = test::detailedImage(47, 61);
    for (int x = 0; x < 47; ++x) picture.setPixelColor(x, 5, QColor(30, 60, 90, x * 5));
    // The script takes the cell size as its third argument and the pixels from standard input. It
    // uses floor(mean + 0.5) because numpy's own rounding sends halves to the even number, 2.5 to
    // 2, where this gives 3. Slices that pass the edge are cut short, so border cells average
    // their own pixels.
    const QByteArray theirs = test::pythonPeer(picture, R"(
import sys, numpy as np
w, h, c = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
img = np.frombuffer(sys.stdin.buffer.read(), np.uint8).reshape(h, w, 4).astype(np.float64)
out = np.empty_like(img)
for y in range(0, h, c):
    for x in range(0, w, c):
        out[y:y + c, x:x + c] = np.floor(img[y:y + c, x:x + c].mean(axis=(0, 1)) + 0.5)
sys.stdout.buffer.write(out.astype(np.uint8).tobytes())
)", {"6"});
    if (theirs.isEmpty()) GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(test::bytesOf(test::settle(mosaic(picture, {0, 0, 6}, test::noCancel()))), theirs);
}

TEST(Pixelate, FragmentSpreadsADotIntoFourQuarters) {
    QImage dot = test::flat(21, 21, Qt::transparent);
    dot.setPixelColor(10, 10, QColor(255, 255, 255));
    // Four copies land 4 pixels away along both axes, at 10 - 4 = 6 and 10 + 4 = 14, each with a
    // quarter of the dot: 255 / 4 = 63.75, rounded to 64. None lands on the centre, which empties.
    const QImage out = test::settle(fragment(dot, 4, test::noCancel()));
    for (const auto [x, y] : {std::pair{6, 6}, {14, 6}, {6, 14}, {14, 14}}) EXPECT_EQ(test::rgbaAt(out, x, y), qRgba(64, 64, 64, 64));
    EXPECT_EQ(test::rgbaAt(out, 10, 10), 0u);
    // At this size many copies reach past the border, yet a solid image must come back without
    // faded edges.
    const QImage solid = test::flat(9, 9, QColor(10, 20, 30));
    EXPECT_EQ(test::settle(fragment(solid, 4, test::noCancel())), solid);
}

TEST(Pixelate, MezzotintFineDotsTurnAboutHalfOfMidGreyOn) {
    QImage grey = test::flat(64, 64, QColor(128, 128, 128));
    grey.setPixel(3, 3, 0);
    const QImage out = test::settle(mezzotint(grey, test::noCancel(), 9, MezzotintType::fineDots, 0, 0, 1));
    int on = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = test::rgbaAt(out, x, y);
            for (const int v : {qRed(p), qGreen(p), qBlue(p)}) {
                // Each channel is either off or as high as alpha, the largest value a
                // premultiplied channel may have.
                ASSERT_TRUE(v == 0 || v == qAlpha(p));
                on += v > 0;
            }
        }
    // There are 64 x 64 x 3 = 12,288 channel values, so the tolerance allows about 491 either side
    // of half. The clear pixel adds just three that are off.
    EXPECT_NEAR(on / (64.0 * 64 * 3), 0.5, 0.04);
    EXPECT_EQ(test::rgbaAt(out, 3, 3), 0u);
}

TEST(Pixelate, PointillizeOnTransparencyStaysTransparent) {
    const QImage clear = test::flat(30, 40, Qt::transparent);
    // The opaque red passed in must not show where the source is fully clear.
    EXPECT_EQ(test::settle(pointillize(clear, 0xFFFF0000u, {0, 0, 5}, test::noCancel(), 3)), clear);
    const QImage tiny = test::settle(pointillize(test::detailedImage(12, 12), 0xFFFFFFFFu, {0, 0, 1}, test::noCancel(), 3));
    EXPECT_EQ(qAlpha(test::rgbaAt(tiny, 5, 5)), 255);
}

TEST(Pixelate, HalftoneScreensRepeatEveryTurn) {
    QImage picture = test::detailedImage(50, 50);
    picture.setPixel(7, 7, 0);
    const QImage once = test::settle(colorHalftone(picture, {108, 162, 90}, test::noCancel(), 8, 3, 4));
    // These are the same angles a full turn away: 108 + 360, 162 - 360 and 90 + 360. Negative
    // angles and those above 360 must give identical bytes.
    EXPECT_EQ(test::settle(colorHalftone(picture, {468, -198, 450}, test::noCancel(), 8, 3, 4)), once);
    EXPECT_EQ(test::rgbaAt(once, 7, 7), 0u);
    // White and black are the two extremes, where a single stray dot or gap would break equality.
    const QImage white = test::flat(40, 40, QColor(255, 255, 255));
    EXPECT_EQ(test::settle(colorHalftone(white, {0, 45, 90}, test::noCancel(), 8, 0, 0)), white);
    const QImage black = test::flat(40, 40, Qt::black);
    EXPECT_EQ(test::settle(colorHalftone(black, {0, 45, 90}, test::noCancel(), 8, 0, 0)), black);
}

TEST(Pixelate, FacetLeavesFlatAreasAlone) {
    // Two flat halves meet at column 10; the edge must neither move nor pick up mixed colours.
    QImage halves = test::flat(20, 20, QColor(40, 50, 60));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x) halves.setPixelColor(x, y, QColor(200, 180, 160));
    EXPECT_EQ(test::settle(facet(halves, 2, test::noCancel())), halves);
}

}  // namespace
}  // namespace vd
