// Lookup tables: the four layouts, their limits and the interpolation.
#include "engine/color/icc/icc_lut.h"

#include "icc_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::IccBytes;

// An mft1 of i inputs, o outputs and g grid points whose CLUT holds node index ÷ count.
std::string mft1(int i, int o, int g, bool withClut = true) {
    IccBytes b;
    b.text("mft1").zeros(4).u8(i).u8(o).u8(g).u8(0);
    for (int k = 0; k < 9; ++k) b.u32(k % 4 == 0 ? 0x10000 : 0);
    for (int c = 0; c < i; ++c)
        for (int e = 0; e < 256; ++e) b.u8(e);
    if (withClut) {
        uint64_t nodes = 1;
        for (int k = 0; k < i; ++k) nodes *= g;
        for (uint64_t n = 0; n < nodes * o; ++n) b.u8(static_cast<uint8_t>(n % 256));
    }
    for (int c = 0; c < o; ++c)
        for (int e = 0; e < 256; ++e) b.u8(e);
    return b.bytes;
}

// An mft2 of 3 inputs to 3 outputs on a 2-point grid holding the corners (identity).
std::string identityMft2(uint16_t inEntries = 2, uint16_t outEntries = 2) {
    IccBytes b;
    b.text("mft2").zeros(4).u8(3).u8(3).u8(2).u8(0);
    for (int k = 0; k < 9; ++k) b.u32(k % 4 == 0 ? 0x10000 : 0);
    b.u16(inEntries).u16(outEntries);
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < inEntries; ++e) b.u16(static_cast<uint16_t>(e * 65535 / std::max(inEntries - 1, 1)));
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z) b.u16(x * 65535).u16(y * 65535).u16(z * 65535);
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < outEntries; ++e) b.u16(static_cast<uint16_t>(e * 65535 / (outEntries - 1)));
    return b.bytes;
}

std::optional<IccLut> read(const std::string& bytes, bool useMatrix = false) {
    return readIccLut(bytes, 0, bytes.size(), useMatrix);
}

TEST(IccLutTest, Mft1WithFourInputsOfSeventeenPointsReads) {
    const auto lut = read(mft1(4, 3, 17));
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->inputs(), 4);
    EXPECT_EQ(lut->outputs(), 3);
    EXPECT_EQ(lut->encoding(), LutEncoding::v4);
    const double corner[4] = {1, 1, 1, 1};
    double out[3];
    lut->eval(corner, out);  // the last node, reached without reading past the table
    const uint64_t last = (17ull * 17 * 17 * 17 - 1) * 3;
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(out[k], ((last + k) % 256) / 255.0);
}

TEST(IccLutTest, RefusesTablesBeyondTheirLimits) {
    std::string shortMft2 = identityMft2();
    shortMft2.resize(shortMft2.size() - 1);
    const std::string refused[] = {
        mft1(15, 3, 3, false),  // 3^15 × 3 values is past the limit, whatever the bytes hold
        mft1(4, 3, 1),
        mft1(0, 3, 2),
        identityMft2(1, 2),
        identityMft2(2, 4097),
        shortMft2,
        IccBytes().text("mft9").zeros(60).bytes,
    };
    for (const std::string& bytes : refused) EXPECT_FALSE(read(bytes));
    std::string all255 = mft1(1, 1, 2);
    all255[8] = 15, all255[10] = static_cast<char>(255);  // 255^15 overflows even 64 bits
    EXPECT_FALSE(read(all255));
}

TEST(IccLutTest, TetrahedralInterpolationIsExactOnALinearGrid) {
    const auto lut = read(identityMft2(16, 16));
    ASSERT_TRUE(lut);
    const double points[][3] = {{0.2, 0.2, 0.2}, {0.7, 0.3, 0.1}, {0.1, 0.3, 0.7}, {0.3, 0.9, 0.3}, {1, 1, 1},
                                {0, 0.5, 1}};
    for (const auto& p : points) {
        double out[3];
        lut->eval(p, out);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], p[k], 1e-6);
    }
    const double wild[3] = {-0.0, std::nan(""), 7};
    double out[3];
    lut->eval(wild, out);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    EXPECT_DOUBLE_EQ(out[2], 1.0);
}

// An "mAB " of 3 to 3 channels: B curves at 32, then optionally M curves, matrix, CLUT, A curves.
struct Mab {
    uint32_t b = 32, matrix = 0, m = 0, clut = 0, a = 0;
};

std::string mabWith(const Mab& at, const std::string& elements) {
    IccBytes b;
    b.text("mAB ").zeros(4).u8(3).u8(3).zeros(2).u32(at.b).u32(at.matrix).u32(at.m).u32(at.clut).u32(at.a);
    return b.bytes + elements;
}

TEST(IccLutTest, MabCurveListsStepByFourBytes) {
    // Three gamma curves of 14 bytes each, read at steps of 16.
    IccBytes curves;
    for (uint16_t gamma : {256, 128, 512}) curves.text("curv").zeros(4).u32(1).u16(gamma).pad();
    ASSERT_EQ(curves.bytes.size(), 48u);
    const auto lut = read(mabWith({}, curves.bytes));
    ASSERT_TRUE(lut);
    const double in[3] = {0.25, 0.25, 0.25};
    double out[3];
    lut->eval(in, out);
    EXPECT_NEAR(out[0], 0.25, 1e-9);
    EXPECT_NEAR(out[1], 0.5, 1e-9);
    EXPECT_NEAR(out[2], 0.0625, 1e-9);
}

TEST(IccLutTest, MabRefusesHalfPresentPairs) {
    IccBytes curves;
    for (int k = 0; k < 3; ++k) curves.text("curv").zeros(4).u32(0);
    const std::string body = curves.bytes + std::string(64, '\0');
    EXPECT_TRUE(read(mabWith({}, body)));
    EXPECT_FALSE(read(mabWith({.clut = 68}, body)));          // CLUT without A curves
    EXPECT_FALSE(read(mabWith({.m = 32}, body)));             // M curves without a matrix
    EXPECT_FALSE(read(mabWith({.b = 0}, body)));              // no B curves
    EXPECT_FALSE(read(mabWith({.b = 20}, body)));             // inside the header
    EXPECT_FALSE(read(mabWith({.b = 5000}, body)));           // past the tag
}

}  // namespace
}  // namespace vd
