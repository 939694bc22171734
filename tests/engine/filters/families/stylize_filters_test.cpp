/*
 * Runs the stylize filters on small synthetic pictures and compares the pixels with values worked
 * out by hand, with an independent OpenCV computation, or with a second build of the same program.
 * The filters return tasks, which test::settle turns into a finished image or a thrown exception.
 * Colours read through test::rgbaAt are premultiplied, so the expected values of translucent
 * pixels are too. The tests that call oilPaint register the built-in fragment programs in the
 * shared registry first, while the flow field and the row shaders are called directly without it.
 */
#include "../engine/filter_test_images.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/stylize/diffuse.h"
#include "engine/filters/stylize/emboss.h"
#include "engine/filters/stylize/extrude.h"
#include "engine/filters/stylize/find_edges.h"
#include "engine/filters/stylize/oil_paint.h"
#include "engine/filters/stylize/solarize.h"
#include "engine/filters/stylize/tiles.h"
#include "engine/filters/stylize/trace_contour.h"
#include "engine/filters/stylize/wind.h"
#include "family_test_support.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/oil_paint_program.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace vd {
namespace {

TEST(Stylize, FlatPicturesGiveTheirFixedColoursAndTransparencyStays) {
    struct Case {
        const char* name;
        std::function<Task<QImage>(QImage)> run;
        QRgb expected;  // of an opaque (90, 140, 200) picture
    };
    // Solarize is the one case whose answer depends on the input colour: 90 stays, 140 becomes 255
    // - 140 = 115 and 200 becomes 55.
    const Case cases[] = {
        {"find_edges", [](QImage i) { return findEdges(i, test::noCancel()); }, qRgba(255, 255, 255, 255)},
        {"trace_contour_lower_0", [](QImage i) { return traceContour(i, 0, test::noCancel(), false); },
         qRgba(255, 255, 255, 255)},
        {"trace_contour_upper_255", [](QImage i) { return traceContour(i, 255, test::noCancel(), true); },
         qRgba(255, 255, 255, 255)},
        {"emboss", [](QImage i) { return emboss(i, test::noCancel(), 1, 135, 3); }, qRgba(128, 128, 128, 255)},
        {"solarize", [](QImage i) { return solarize(i, test::noCancel()); }, qRgba(90, 115, 55, 255)},
    };
    QImage picture = test::flat(9, 40, QColor(90, 140, 200));
    // One fully transparent pixel in the middle. The two corners read below are at least 19 rows
    // away from it, so it cannot disturb their flat colour.
    picture.setPixel(4, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage out = test::settle(c.run(picture));
        EXPECT_EQ(test::rgbaAt(out, 0, 0), c.expected);
        EXPECT_EQ(test::rgbaAt(out, 8, 39), c.expected);
        EXPECT_EQ(test::rgbaAt(out, 4, 20), 0u);
    }
}

TEST(Stylize, SolarizeMirrorsFromMidGreyInStraightColour) {
    QImage picture(4, 1, QImage::Format_RGBA8888_Premultiplied);
    uchar* p = picture.scanLine(0);
    // Four premultiplied RGBA pixels: one on either side of the turning point, one with a
    // saturated channel, one half transparent and one empty. They are written as raw bytes so that
    // no colour conversion alters them first.
    const uchar bytes[16] = {127, 128, 255, 255, 0, 255, 0, 255, 64, 64, 64, 128, 0, 0, 0, 0};
    std::copy(std::begin(bytes), std::end(bytes), p);
    const QImage out = test::settle(solarize(picture, test::noCancel()));
    // 127 is the highest level kept and 128 the lowest one mirrored; since 255 - 128 is 127, both
    // come out equal, and 255 drops to 0.
    EXPECT_EQ(test::rgbaAt(out, 0, 0), qRgba(127, 127, 0, 255));
    EXPECT_EQ(test::rgbaAt(out, 1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(test::rgbaAt(out, 2, 0), qRgba(64, 64, 64, 128));  // straight 128 -> 127, premultiplied again
    EXPECT_EQ(test::rgbaAt(out, 3, 0), 0u);
}

TEST(Stylize, FindEdgesEqualsOpenCvSobel) {
    const QImage picture = test::detailedImage(53, 71);
    // The peer reads raw pixels from standard input, with width and height as arguments. It treats
    // three channels alike and copies alpha. A straight vertical step of 100 levels gives gx =
    // 400, so the result is 255 - 0.5 x 400 = 55. Replicated borders and rounding by floor(v +
    // 0.5) are part of the contract, because the bytes must match exactly.
    const QByteArray theirs = test::pythonPeer(picture, R"(
import sys, cv2, numpy as np
w, h = int(sys.argv[1]), int(sys.argv[2])
img = np.frombuffer(sys.stdin.buffer.read(), np.uint8).reshape(h, w, 4).astype(np.float64)
out = img.copy()
for c in range(3):
    gx = cv2.Sobel(img[:, :, c], cv2.CV_64F, 1, 0, ksize=3, borderType=cv2.BORDER_REPLICATE)
    gy = cv2.Sobel(img[:, :, c], cv2.CV_64F, 0, 1, ksize=3, borderType=cv2.BORDER_REPLICATE)
    v = 255 - 0.5 * np.sqrt(gx * gx + gy * gy)
    out[:, :, c] = np.clip(np.floor(v + 0.5), 0, 255)
sys.stdout.buffer.write(out.astype(np.uint8).tobytes())
)");
    if (theirs.isEmpty()) GTEST_SKIP() << "python3-opencv is not installed";
    EXPECT_EQ(test::bytesOf(test::settle(findEdges(picture, test::noCancel()))), theirs);
}

// One row of grey 20 with a bright pixel at x: the row's straight red channel after wind.
std::vector<int> windRow(int brightStep, int width, int at, bool fromRight = true) {
    // Grey keeps the three channels equal, so reading red alone is enough. 20 + brightStep must
    // stay within 255 for QColor to be valid.
    QImage row = test::flat(width, 1, QColor(20, 20, 20));
    row.setPixelColor(at, 0, QColor(20 + brightStep, 20 + brightStep, 20 + brightStep));
    const QImage out = test::settle(wind(row, fromRight, WindMethod::wind, 0, 0, test::noCancel(), 1, 5));
    std::vector<int> reds;
    for (int x = 0; x < width; ++x) reds.push_back(qRed(test::rgbaAt(out, x, 0)));
    return reds;
}

TEST(Wind, StartsAStreakFromThirteenLevelsAndFadesItAlongItsLength) {
    const std::vector<int> flatRow(60, 20);
    // A step of 12 is one level short of starting a streak, so the bright pixel itself is the only
    // difference from the flat row; it is put back to 20 before the comparison.
    std::vector<int> twelve = windRow(12, 60, 40);
    twelve[40] = 20;
    EXPECT_EQ(twelve, flatRow);
    const std::vector<int> streak = windRow(180, 60, 40);
    for (int x = 41; x < 60; ++x) EXPECT_EQ(streak[std::size_t(x)], 20) << x;  // upwind is untouched
    // The first downwind pixel does not depend on the streak's length: for k = 1 the share is 0.85
    // v / v, so it is 20 + 153 = 173 for any v.
    EXPECT_EQ(streak[39], 20 + int(std::lround(180 * 0.85)));
    // Some length v in 6..24 explains every pixel: the k-th of ceil(v) downwind moves
    // 0.85 (v - k + 1) / v of the way to the bright colour, the rest stay.
    const auto explains = [&](double v) {
        // Forty steps from x = 40 reach the row's left end at x = 0, so the pixels beyond the
        // streak are checked as well. With v = 6 the third pixel has a share of 0.85 x 4 / 6,
        // which is 102 of the 180 levels and gives 122.
        for (int k = 1; k <= 40; ++k) {
            const double share = k <= std::ceil(v) ? 0.85 * (v - k + 1) / v : 0;
            if (streak[std::size_t(40 - k)] != 20 + int(std::lround(180 * share))) return false;
        }
        return true;
    };
    bool explained = false;
    // The length is drawn from the seed and need not be whole, so it is searched for in fine steps
    // instead of being written down. One length has to fit all forty pixels at once.
    for (double v = 6; v <= 24 && !explained; v += 0.0005) explained = explains(v);
    EXPECT_TRUE(explained);
    // A row of one pixel has nothing downwind; the bright pixel must come back as 200 with no
    // write outside the row.
    EXPECT_EQ(windRow(180, 1, 0), std::vector<int>{200});
}

double lumaAt(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    // The weights add up to 256, so white gives exactly 255. The shift drops the fraction, which
    // means the comparisons below work on whole luma levels.
    return (77 * c.red() + 150 * c.green() + 29 * c.blue()) >> 8;
}

TEST(Diffuse, KeepsUniformPicturesAndRespectsItsModes) {
    const DiffuseMode modes[] = {DiffuseMode::normal, DiffuseMode::darkenOnly, DiffuseMode::lightenOnly,
                                 DiffuseMode::anisotropic};
    const QImage uniform = test::flat(12, 40, QColor(70, 80, 90));
    for (const DiffuseMode mode : modes)
        EXPECT_EQ(test::settle(diffuse(uniform, mode, 0, 0, test::noCancel(), 3)), uniform);

    const QImage detail = test::detailedImage(40, 40);
    const QImage darker = test::settle(diffuse(detail, DiffuseMode::darkenOnly, 0, 0, test::noCancel(), 3));
    const QImage lighter = test::settle(diffuse(detail, DiffuseMode::lightenOnly, 0, 0, test::noCancel(), 3));
    // An unchanged picture would also pass the comparisons below, so this makes sure that
    // darkening really moved something.
    EXPECT_NE(darker, detail);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            EXPECT_LE(lumaAt(darker, x, y), lumaAt(detail, x, y));
            EXPECT_GE(lumaAt(lighter, x, y), lumaAt(detail, x, y));
        }

    // Two flat halves that meet at x = 10. Moves within a half cannot be seen, so equality below
    // fails only if a pixel is taken from the other side.
    QImage edge = test::flat(20, 40, QColor(50, 50, 50));
    for (int y = 0; y < 40; ++y)
        for (int x = 10; x < 20; ++x) edge.setPixelColor(x, y, QColor(59, 59, 59));
    const QImage sided = test::settle(diffuse(edge, DiffuseMode::anisotropic, 0, 0, test::noCancel(), 3));
    EXPECT_EQ(sided, edge);  // the sides differ by 9 levels: nothing crosses
}

TEST(Tiles, SmallMovesChangeNothingAndTheColourFillTakesTheAlpha) {
    // An offset limit of 0.04 of a 10-pixel tile is 0.4 pixels, less than half a pixel, so no tile
    // may move and the fill must not show, whichever it is.
    const QImage detail = test::detailedImage(30, 50);
    for (const TilesFill fill : {TilesFill::color, TilesFill::transparent, TilesFill::inverse, TilesFill::unaltered})
        EXPECT_EQ(test::settle(tiles(detail, 0xFFFF0000u, fill, {0, 0, 10}, test::noCancel(), 3, 0.04)), detail);

    const QImage half = test::flat(30, 50, QColor(0, 0, 255, 128));
    // With a limit of 0.9 the tiles move far enough to open gaps. The opaque red fill takes the
    // layer's alpha of 128 there, which is (128, 0, 0, 128) when premultiplied.
    const QImage out = test::settle(tiles(half, 0xFFFF0000u, TilesFill::color, {0, 0, 10}, test::noCancel(), 3, 0.9));
    int gaps = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 30; ++x) {
            EXPECT_EQ(qAlpha(test::rgbaAt(out, x, y)), 128);
            gaps += test::rgbaAt(out, x, y) == qRgba(128, 0, 0, 128);
        }
    // Without this the test would pass on an output that has no gaps at all, and the fill would go
    // unchecked.
    EXPECT_GT(gaps, 0);
}

// Describes a square picture with the grid starting at its corner and the vanishing point in its
// centre. side / sqrt(2) is the distance from the centre to a corner, about 28.3 for a side of 40.
// The seed is fixed so that runs repeat.
ExtrudeSetup extrudeSetup(int side, double cell) {
    ExtrudeSetup setup;
    setup.grid = {0, 0, cell};
    setup.vanishingX = setup.vanishingY = side / 2.0;
    setup.halfDiagonal = side / std::sqrt(2.0);
    setup.contentRight = setup.contentBottom = side;
    setup.depth = 40;
    setup.seed = 4;
    return setup;
}

TEST(Extrude, LeavesTransparencyAndFlatBlackCellsAndHidesTheCentreCellsSides) {
    const QImage clear = test::flat(40, 40, Qt::transparent);
    EXPECT_EQ(test::settle(extrude(clear, test::noCancel(), extrudeSetup(40, 10))), clear);

    // In this mode a cell's height follows its brightness, so the black cells must stay flat and
    // only the bright corner cell rises.
    ExtrudeSetup level = extrudeSetup(40, 10);
    level.levelBased = true;
    QImage dark = test::flat(40, 40, Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) dark.setPixelColor(x, y, QColor(250, 250, 250));
    const QImage lifted = test::settle(extrude(dark, test::noCancel(), level));
    // This quadrant lies on the far side of the vanishing point (20, 20) from the bright cell, so
    // the raised block must not show in it. ASSERT stops at the first wrong pixel instead of
    // reporting hundreds.
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x) ASSERT_EQ(test::rgbaAt(lifted, x, y), qRgba(0, 0, 0, 255)) << x << "," << y;

    // Three by three cells of 30 pixels put the middle cell, 30 to 59, right around the vanishing
    // point at 45. Its front covers its own sides, so only the plain colour may show there.
    const QImage grey = test::flat(90, 90, QColor(200, 200, 200));
    const QImage blocks = test::settle(extrude(grey, test::noCancel(), extrudeSetup(90, 30)));
    for (int y = 30; y < 60; ++y)
        for (int x = 30; x < 60; ++x) ASSERT_EQ(test::rgbaAt(blocks, x, y), qRgba(200, 200, 200, 255)) << x << "," << y;
    EXPECT_NE(blocks, grey);  // the outer cells show shaded sides
}

// Each cell costs its own sums and solid: a grid past the cap is refused before any pixel is read,
// the largest accepted one (2048 x 2048 cells, a 4096 raster at 2-pixel cells) is not.
TEST(Extrude, AGridPastTheCellCapIsRefusedBeforeAnyWork) {
    EXPECT_EQ(extrudeCellCount(4096, 4096, CellGrid{0, 0, 2}), kMaxExtrudeCells);
    EXPECT_EQ(extrudeCellCount(4096, 4096, CellGrid{0, 0, 1}), 4 * kMaxExtrudeCells);
    // One column more than the cap allows: 2049 x 2048 cells of one pixel against 2048 x 2048. The
    // image is left uninitialised on purpose, as its pixels must not matter.
    const QImage large(2049, 2048, QImage::Format_RGBA8888_Premultiplied);
    // Caught by hand because the exact message shown to the user is checked too, which
    // EXPECT_THROW cannot do.
    try {
        test::settle(extrude(large, test::noCancel(), extrudeSetup(2048, 1)));
        FAIL() << "no refusal";
    } catch (const FilterRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "Extrude blocks this small are too many for this layer - choose a larger size");
    }
    // The empty buffer holds none of the pixels that the dimensions promise, so the count has to
    // be checked before the buffer is touched.
    EXPECT_THROW(extrudeRgba(QByteArray(), 2049, 2048, extrudeSetup(2048, 1), test::noCancel()), FilterRefusal);
}

TEST(OilPaint, FlowFieldFollowsEdgesAndIsReduced) {
    const QImage plain = test::flat(10, 10, QColor(90, 90, 90));
    const QByteArray flatField = oilFlowField(test::bytesOf(plain), 10, 10, 2);
    for (int i = 0; i < 100; ++i) {
        // The field holds four bytes per pixel. A flat area stores the same 0 in the first byte as
        // the vertical edge below; only the third byte, the anisotropy, tells "no direction" from
        // a real one.
        ASSERT_EQ(std::uint8_t(flatField[i * 4]), 0);
        ASSERT_EQ(std::uint8_t(flatField[i * 4 + 1]), 128);
        ASSERT_EQ(std::uint8_t(flatField[i * 4 + 2]), 0);
    }
    QImage vertical = plain;
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) vertical.setPixelColor(x, y, QColor(250, 250, 250));
    const QByteArray field = oilFlowField(test::bytesOf(vertical), 10, 10, 1);
    // A vertical edge: the stroke runs along y, so cos 2 theta is -1 (red 0) with clear anisotropy.
    EXPECT_EQ(std::uint8_t(field[(5 * 10 + 5) * 4]), 0);
    EXPECT_GT(std::uint8_t(field[(5 * 10 + 5) * 4 + 2]), 200);
    // The picture is square, so it is still 10 x 10 after the turn. The field stores the doubled
    // angle: turning the edge by 90 degrees turns that by 180, and the cosine flips from -1 to 1.
    const QByteArray transposed = oilFlowField(test::bytesOf(vertical.transformed(QTransform().rotate(90))), 10, 10, 1);
    EXPECT_EQ(std::uint8_t(transposed[(5 * 10 + 5) * 4]), 255);  // horizontal edge, horizontal stroke

    // The longer side is capped at 768 and the other follows in proportion: 1500 x 768 / 3000 =
    // 384. Smaller pictures are not enlarged.
    EXPECT_EQ(oilFlowSize({3000, 1500}), QSize(768, 384));
    EXPECT_EQ(oilFlowSize({100, 50}), QSize(100, 50));
}

// The AVX2 build of the program draws the portable build's colours to the bit, in both passes and
// with lighting on and off, near the picture's edges and over translucent paint too; the portable
// one is what a processor without AVX2 runs, which nothing else here does.
TEST(OilPaint, BothBuildsDrawTheSameColours) {
    if (!kernels::useAvx2()) GTEST_SKIP() << "no AVX2 here";
    const int w = 90, h = 70;
    QImage picture = test::detailedImage(w, h);
    for (int y = 30; y < 50; ++y)
        for (int x = 10; x < 60; ++x) picture.setPixelColor(x, y, QColor(40 + x, 200 - y, 90, x * 4 % 256));
    picture = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QByteArray flow = oilFlowField(test::bytesOf(picture), w, h, 2);
    std::vector<std::uint8_t> noise(16 * 16 * 4);
    // A fixed arithmetic pattern instead of random noise, so a mismatch can be reproduced.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 97 % 251);
    const QImage squares = oilFlowSquares(
        QImage(reinterpret_cast<const uchar*>(flow.constData()), w, h, 4 * w, QImage::Format_RGBA8888_Premultiplied));
    // The samplers only point into picture, flow, noise and squares. These must stay alive and
    // unchanged until the last row is shaded, so the format conversion above has to come first.
    const FragmentSampler samplers[4] = {
        {picture.constBits(), w, h, picture.bytesPerLine(), SamplerFilter::linear},
        {reinterpret_cast<const std::uint8_t*>(flow.constData()), w, h, 4 * w, SamplerFilter::linear},
        {noise.data(), 16, 16, 64, SamplerFilter::nearest},
        {squares.constBits(), 2 * w, h, squares.bytesPerLine(), SamplerFilter::nearest}};
    const FragmentProgram portable = oilPaintProgramFor(false), avx2 = oilPaintProgramFor(true);
    std::vector<float> xs(w), ys(w), first(4 * w), second(4 * w);
    // Coordinates are pixel centres, hence the half.
    for (int x = 0; x < w; ++x) xs[std::size_t(x)] = float(x) + 0.5f;
    // The passes are not chained: both read the same source picture, so a difference in pass 0
    // cannot carry over into pass 1.
    for (const auto& [pass, lighting] : {std::pair{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}) {
        const float uniforms[kOilPaintUniformCount] = {float(w), float(h), 0, pass, 4,    8, 0.5f, 12,
                                                       0.5f,     -0.866f,  0.1f, lighting, 3, -2, 1};
        const FragmentArgs args{uniforms, samplers};
        for (int y = 0; y < h; ++y) {
            std::fill(ys.begin(), ys.end(), float(y) + 0.5f);
            // A row in two spans, neither a whole number of vectors long.
            for (const auto& [start, count] : {std::pair{0, 37}, {37, w - 37}}) {
                const std::size_t at = std::size_t(start);
                // The spans are 37 and 53 pixels, and each leaves 5 over after groups of eight
                // floats, so the vector build's handling of leftovers is covered. Four floats are
                // written per pixel, hence the offset of 4 * at.
                portable.shadeRow(args, xs.data() + at, ys.data() + at, count, first.data() + 4 * at);
                avx2.shadeRow(args, xs.data() + at, ys.data() + at, count, second.data() + 4 * at);
            }
            // Compares bits rather than values, so even 0 against -0 counts as a difference.
            ASSERT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0)
                << "pass " << pass << ", lighting " << lighting << ", row " << y;
        }
    }
}

// Stripes of a 16-pixel period at this angle (degrees, y down), soft across.
QImage stripes(int side, double degrees) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    const double a = degrees * std::numbers::pi / 180;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance at right angles to the stripes' direction (cos a, sin a). At 0 degrees it
            // is simply y, which gives horizontal stripes, and at 90 degrees it is -x.
            const double across = -std::sin(a) * x + std::cos(a) * y;
            const int v = int(std::lround(128 + 100 * std::sin(across * 2 * std::numbers::pi / 16)));
            image.setPixelColor(x, y, QColor(v, 255 - v, 90));
        }
    return image;
}

// Mean difference in levels over the picture's middle, away from the edges' turned strokes.
double middleDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    int count = 0;
    // Both images must have the same size and be more than 48 pixels each way, or there is nothing
    // to average. A side of 96 leaves a middle of 48 x 48 pixels.
    for (int y = 24; y < a.height() - 24; ++y)
        for (int x = 24; x < a.width() - 24; ++x, ++count) sum += std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y)));
    return sum / count;
}

// Strokes run along the stripes at every angle, so the stripes survive; a stroke across them
// would average a whole period away.
TEST(OilPaint, StrokesFollowTheStripesAtEveryAngle) {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    OilPaintParams params;
    params.strokeLength = 16;
    params.brushSize = 2;
    // 180 degrees would repeat 0, so 179 tests the place where the direction wraps round.
    for (const double degrees : {0.0, 30.0, 60.0, 90.0, 120.0, 150.0, 179.0}) {
        const QImage picture = stripes(96, degrees);
        const QImage painted =
            test::settle(oilPaint(picture, params, test::noCancel())).convertToFormat(QImage::Format_RGBA8888);
        // Strokes across the stripes would flatten them towards 128, a mean difference of about
        // 100 x 2 / pi = 64 levels, so a limit of 6 separates the two outcomes clearly.
        EXPECT_LT(middleDifference(painted, picture.convertToFormat(QImage::Format_RGBA8888)), 6) << degrees;
    }
}

TEST(OilPaint, PaintsThroughItsProgramAndStopsWhenCancelled) {
    // Registered here as well as in the stripes test, so that either can run alone.
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    OilPaintParams params;
    params.smoothing = 4;
    params.strokeLength = 12;
    params.brushSize = 4;
    params.bristle = 0.5;
    params.lighting = true;
    params.angle = -60;
    params.shine = 0.1;
    QImage picture = test::detailedImage(40, 30);
    // A transparent pixel among painted ones: the strokes around it must not give it any alpha.
    picture.setPixel(2, 2, 0);
    const QImage painted = test::settle(oilPaint(picture, params, test::noCancel()));
    ASSERT_EQ(painted.size(), picture.size());
    EXPECT_NE(painted.convertToFormat(QImage::Format_RGBA8888_Premultiplied), picture);
    EXPECT_EQ(qAlpha(painted.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(painted.pixel(20, 20)), 255);

    int asked = 0;
    // The first question is answered no and the second yes, so the run gets past its start and is
    // stopped inside the painting.
    const FilterRunContext cancelInFirstPass{[&asked] { return ++asked > 1; }};
    EXPECT_THROW(test::settle(oilPaint(picture, params, cancelInFirstPass)), FilterCancelledSignal);
    EXPECT_EQ(asked, 2);  // after the field, then before pass 0's first band
}

}  // namespace
}  // namespace vd
