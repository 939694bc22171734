// The distort quad: list form, identity tolerance, convexity, the homography and the grid.
#include "layers/distort/distort_quad.h"
#include "layers/distort/distort_mesh.h"
#include "layers/distort/homography.h"
#include "core/json/layer_read_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

// Divides by w after the multiplication; without that step only affine maps would land on the
// right point.
QPointF project(const glm::dmat4& m, QPointF p) {
    const glm::dvec4 r = m * glm::dvec4(p.x(), p.y(), 0, 1);
    return QPointF(r.x / r.w, r.y / r.w);
}

TEST(DistortQuad, ListFormRoundTripsAndRefusesShortOrWrongLists) {
    const DistortQuad quad{{0.1, 0}, {1, -0.2}, {1.5, 1}, {0, 1}};
    EXPECT_EQ(quad.toList().dump(), "[0.1,0.0,1.0,-0.2,1.5,1.0,0.0,1.0]");
    EXPECT_EQ(DistortQuad::fromList(Json::parse(quad.toList().dump())), quad);
    // Numbers past the eighth are ignored, but seven are too few and throw an index error. A
    // numeric string is not converted and throws a type error.
    EXPECT_EQ(DistortQuad::fromList(Json::parse("[0,0,1,0,1,1,0,1,9]")), DistortQuad{});
    EXPECT_THROW(DistortQuad::fromList(Json::parse("[0,0,1,0,1,1,0]")), LayerIndexError);
    EXPECT_THROW(DistortQuad::fromList(Json::parse(R"([0,0,1,0,1,1,0,"1"])")), LayerTypeError);
    // -0.0 and 0.0 compare equal although their bits differ, so the hash has to treat them as the
    // same value.
    EXPECT_EQ(DistortQuad{}.hash(), (DistortQuad{{-0.0, 0}, {1, 0}, {1, 1}, {0, 1}}.hash()));
}

TEST(DistortQuad, IdentityToleranceIsStrict) {
    // An offset of 0.00009 still counts as identity, while exactly 0.0001 does not. Corners passed
    // as nullopt stay as they were, so the last case moves only the bottom-left one.
    EXPECT_TRUE(DistortQuad{}.copyWith(QPointF(0.00009, -0.00009)).isIdentity());
    EXPECT_FALSE(DistortQuad{}.copyWith(QPointF(0.0001, 0)).isIdentity());
    EXPECT_FALSE(DistortQuad{}.copyWith(std::nullopt, std::nullopt, std::nullopt, QPointF(-0.0001, 1)).isIdentity());
}

TEST(DistortQuad, ConvexityRefusesCollinearAndCrossedCorners) {
    EXPECT_TRUE(DistortQuad{}.isConvex());
    EXPECT_TRUE((DistortQuad{{0.2, 0}, {1, 0.1}, {0.8, 1}, {0, 0.7}}.isConvex()));
    // The edges into and out of (0.5, 0) have a cross product of zero, and a zero turn is refused
    // along with turns of mixed sign, which the bow tie has.
    EXPECT_FALSE((DistortQuad{{0, 0}, {0.5, 0}, {1, 0}, {0, 1}}.isConvex()));  // three on one line
    EXPECT_FALSE((DistortQuad{{0, 0}, {1, 1}, {1, 0}, {0, 1}}.isConvex()));    // bow tie
}

TEST(Homography, CarriesTheBoxCornersOntoTheQuad) {
    const QRectF rect(10, 20, 200, 100);
    const DistortQuad quad{{0.1, 0.05}, {0.9, 0}, {1.2, 1.1}, {-0.1, 0.9}};
    const glm::dmat4 m = homographyRectToQuad(rect, quad);
    const std::array<QPointF, 4> expected = quad.toLocalCorners(rect);
    // The order runs round the box from the top left, and must match that of the quad's corners
    // for the index to pair them.
    const QPointF boxCorners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const QPointF got = project(m, boxCorners[i]);
        EXPECT_NEAR(got.x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(got.y(), expected[i].y(), 1e-9) << i;
    }
    // A parallelogram is affine: the w row is (0, 0, 0, 1).
    const glm::dmat4 affine = homographyRectToQuad(rect, DistortQuad{{0.2, 0}, {1.2, 0}, {1, 1}, {0, 1}});
    // glm indexes by column first, so [c][3] over the four columns reads the bottom row. The
    // comparison is exact: a w row off by a rounding error would fail.
    EXPECT_EQ(glm::dvec4(affine[0][3], affine[1][3], affine[2][3], affine[3][3]), glm::dvec4(0, 0, 0, 1));
    // A box without width has no usable map onto a quad, and the answer is the identity matrix.
    EXPECT_EQ(homographyRectToQuad(QRectF(0, 0, 0, 10), quad), glm::dmat4(1.0));
}

TEST(DistortMesh, IdentityGridIsTheIntegerGridAndEnvelopesGrowOnlyOutward) {
    // 16 steps give 17 points each way, and 17 * 17 points of x and y make 578 floats, stored row
    // by row. On a box of side 16 each step is exactly 1, which is why the values can be compared
    // without a tolerance.
    const std::vector<float> grid = bilinearQuadPositions(QRectF(0, 0, 16, 16), DistortQuad{});
    ASSERT_EQ(grid.size(), 578u);
    for (int j = 0; j < 17; ++j)
        for (int k = 0; k < 17; ++k) {
            EXPECT_EQ(grid[(j * 17 + k) * 2], static_cast<float>(k));
            EXPECT_EQ(grid[(j * 17 + k) * 2 + 1], static_cast<float>(j));
        }
    const QRectF rect(0, 0, 100, 50);
    // A quad inside the box does not shrink the envelope. In the next case the left edge moves to
    // -0.1 * 100 = -10 and the bottom to 1.2 * 50 = 60, giving 110 x 60.
    EXPECT_EQ(quadEnvelope(rect, DistortQuad{{0.1, 0.1}, {0.9, 0}, {1, 1}, {0.2, 0.8}}), rect);
    EXPECT_EQ(quadEnvelope(rect, DistortQuad{{-0.1, 0}, {1, 0}, {1, 1.2}, {0, 1}}), QRectF(-10, 0, 110, 60));
}

}  // namespace
}  // namespace vd
