// Tone curves: gamma, tables and the parametric types, with their limits.
#include "engine/color/icc/icc_curves.h"

#include "core/graphics/srgb_transfer.h"

#include "icc_fixture.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::IccBytes;

// Builds curve elements byte by byte with IccBytes and hands them to readIccCurve, which gives
// back an optional pair: a callable curve and the number of bytes the element takes up. Accepted
// elements are checked at chosen inputs and mostly by that length too; refused ones must give an
// empty optional. Parameters of the parametric type pass through s15, which rounds to the nearest
// 1/65536, so 2.4 becomes 157286.
int32_t s15(double v) {
    return static_cast<int32_t>(std::lround(v * 65536.0));
}

TEST(IccCurvesTest, CurvReadsIdentityGammaAndTables) {
    const auto identity = readIccCurve(IccBytes().text("curv").zeros(4).u32(0).bytes, 0);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->second, 12u);
    EXPECT_DOUBLE_EQ(identity->first(-0.5), -0.5);
    EXPECT_DOUBLE_EQ(identity->first(1.5), 1.5);

    // A count of 1 means a single u8.8 exponent: 0x0233 is 563 / 256 = 2.19921875.
    const auto gamma = readIccCurve(IccBytes().text("curv").zeros(4).u32(1).u8(0x02).u8(0x33).bytes, 0);
    ASSERT_TRUE(gamma);
    EXPECT_DOUBLE_EQ(gamma->first(0.5), std::pow(0.5, 2.19921875));

    // Three entries put 0.25 halfway between the first two, hence 0.5; an input past 1 holds the
    // last entry.
    const auto table = readIccCurve(IccBytes().text("curv").zeros(4).u32(3).u16(0).u16(65535).u16(0).bytes, 0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->second, 18u);
    EXPECT_DOUBLE_EQ(table->first(0.25), 0.5);
    EXPECT_DOUBLE_EQ(table->first(1.0), 0.0);
    EXPECT_DOUBLE_EQ(table->first(2.0), 0.0);
}

TEST(IccCurvesTest, ParaType3WithTheSrgbParametersFollowsTheSrgbCurve) {
    IccBytes b;
    b.text("para").zeros(4).u16(3).zeros(2);
    for (double v : {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}) b.u32(static_cast<uint32_t>(s15(v)));
    const auto curve = readIccCurve(b.bytes, 0);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->second, 12u + 20u);
    for (int i = 0; i <= 1000; ++i) EXPECT_NEAR(curve->first(i / 1000.0), srgbToLinear(i / 1000.0), 1e-4) << i;
}

TEST(IccCurvesTest, RefusesUnknownTypesAndOversizedOrTruncatedCurves) {
    // The 65537 entries are really there, so the count causes the refusal and not a short buffer.
    std::string huge = IccBytes().text("curv").zeros(4).u32(65537).bytes;
    huge.append(2 * 65537, '\0');
    const std::string refused[] = {
        huge,
        IccBytes().text("curv").zeros(4).u32(4).u16(0).bytes,
        IccBytes().text("para").zeros(4).u16(5).zeros(2).u32(0).bytes,
        IccBytes().text("para").zeros(4).u16(4).zeros(2).u32(0).bytes,
        IccBytes().text("sf32").zeros(8).bytes,
        "curv",
    };
    for (const std::string& bytes : refused) EXPECT_FALSE(readIccCurve(bytes, 0));
    EXPECT_FALSE(readIccCurve(IccBytes().text("curv").zeros(4).u32(0).bytes, 1));
}

}  // namespace
}  // namespace vd
