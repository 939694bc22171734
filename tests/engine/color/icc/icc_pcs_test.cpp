// Connection-space conversions and CIEDE2000 against the published test pairs and lcms2.
#include "engine/color/icc/icc_pcs.h"

#include <lcms2.h>

#include <cmath>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks the colour difference against a table of known pairs and against lcms2, then the Lab, XYZ
// and sRGB conversions at points where the right answer can be worked out by hand. Each row holds
// two Lab colours and their expected difference. Most conversions overwrite the three-element
// array they are given, so a test can chain two of them on one array, and a later check sees the
// result of the last call.
struct Pair {
    double l1, a1, b1, l2, a2, b2, expected;
};

// The 34 pairs of the published CIEDE2000 test data (Sharma, Wu and Dalal).
constexpr Pair kPairs[] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

TEST(IccPcsTest, DeltaE2000MatchesThePublishedPairsAndLcms) {
    for (const Pair& p : kPairs) {
        const double ours = deltaE2000(p.l1, p.a1, p.b1, p.l2, p.a2, p.b2);
        // The expected values carry four decimals, so the tolerance is half a unit of the last
        // one. The streamed first colour tells which row failed.
        EXPECT_NEAR(ours, p.expected, 0.00005) << p.l1 << " " << p.a1 << " " << p.b1;
        const cmsCIELab first{p.l1, p.a1, p.b1}, second{p.l2, p.a2, p.b2};
        // The three ones are the lightness, chroma and hue weights; other values would compute a
        // different formula from the one in the table.
        EXPECT_NEAR(ours, cmsCIE2000DeltaE(&first, &second, 1, 1, 1), 1e-4);
    }
    EXPECT_DOUBLE_EQ(deltaE2000(40, 10, -20, 40, 10, -20), 0.0);
}

TEST(IccPcsTest, LabConversionsMeetAtWhiteBlackAndTheLinearBranch) {
    // This is the D50 white of the connection space, so it has to land on L 100 with no a or b.
    double white[3] = {0.9642, 1.0, 0.8249};
    xyzToLab(white);
    EXPECT_NEAR(white[0], 100, 1e-9);
    EXPECT_NEAR(white[1], 0, 1e-9);
    EXPECT_NEAR(white[2], 0, 1e-9);
    double black[3] = {0, 0, 0};
    labToXyz(black);
    EXPECT_DOUBLE_EQ(black[1], 0.0);
    // A grey at Y 0.0088, just below the 216/24389 (about 0.008856) where Lab leaves the cube root
    // for a straight line. Going there and back shows that both directions use the matching
    // branch.
    double dim[3] = {0.0088 * 0.9642, 0.0088, 0.0088 * 0.8249};
    xyzToLab(dim);
    labToXyz(dim);
    EXPECT_NEAR(dim[1], 0.0088, 1e-12);
}

TEST(IccPcsTest, NormalisedEncodingsAndTheSrgbMatrix) {
    // The legacy 16-bit encoding puts L 100 at 0xFF00, not 0xFFFF, hence 65280 / 65535. For a =
    // 127 the sum is (127 + 128) * 256, the same 65280, and b = -128 is the zero point.
    double legacy[3] = {100, 127, -128};
    labToPcsNorm(legacy, LutEncoding::legacy16);
    EXPECT_NEAR(legacy[0], 65280.0 / 65535.0, 1e-12);
    EXPECT_NEAR(legacy[1], 255.0 * 256.0 / 65535.0, 1e-12);
    EXPECT_DOUBLE_EQ(legacy[2], 0.0);
    pcsNormToLab(legacy, LutEncoding::legacy16);
    EXPECT_NEAR(legacy[0], 100, 1e-9);
    double v4[3] = {50, 127, -128};
    labToPcsNorm(v4, LutEncoding::v4);
    EXPECT_DOUBLE_EQ(v4[1], 1.0);
    EXPECT_DOUBLE_EQ(v4[2], 0.0);
    // XYZ is scaled by 32768 / 65535, so 0.9642 becomes about 0.48211. The encoding ends just
    // below 2, which is why 2.1 is held at 1.
    double xyz[3] = {0.9642, 2.1, 0};
    xyzToPcsNorm(xyz);
    EXPECT_NEAR(xyz[0], 0.48211, 1e-5);
    EXPECT_DOUBLE_EQ(xyz[1], 1.0);

    double white[3];
    srgbToXyzD50(white, 1, 1, 1);
    EXPECT_NEAR(white[0], 0.9642200, 1e-7);
    EXPECT_NEAR(white[1], 1.0, 1e-7);
    EXPECT_NEAR(white[2], 0.8252100, 1e-7);
    const double outside[3] = {2, -1, 0.5};
    double rgb[3];
    xyzD50ToSrgb(outside, rgb);
    // A NaN fails both comparisons, so this also demands that each channel is a number.
    for (double c : rgb) EXPECT_TRUE(c >= 0 && c <= 1) << c;
}

}  // namespace
}  // namespace vd
