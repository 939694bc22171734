// Grid meshes (shared index lists, rest positions, the 16-bit limit) and polygon helpers.
#include "core/geometry/grid_mesh.h"
#include "core/geometry/polygon_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vd {
namespace {

TEST(GridMeshTest, TrianglesRowByRowAndSharedPerSize) {
    const std::vector<uint16_t>& indices = gridTriangleIndices(3, 2);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5}));
    EXPECT_EQ(&gridTriangleIndices(3, 2), &indices);
    EXPECT_NE(&gridTriangleIndices(2, 3), &indices);
    EXPECT_TRUE(gridTriangleIndices(1, 5).empty());

    const std::vector<uint16_t>& largest = gridTriangleIndices(256, 256);
    EXPECT_EQ(largest.size(), 255u * 255u * 6u);
    EXPECT_EQ(largest.back(), 65535);
}

TEST(GridMeshTest, RefusesGridsBeyondSixteenBitIndices) {
    EXPECT_THROW(gridTriangleIndices(257, 256), std::invalid_argument);
    EXPECT_THROW(gridTriangleIndices(0, 4), std::invalid_argument);
    EXPECT_THROW(gridTriangleIndices(1, 100001), std::invalid_argument);
    EXPECT_THROW(gridRestPositions(QRectF(0, 0, 1, 1), 65537, 1), std::invalid_argument);
    EXPECT_THROW(gridRestPositions(QRectF(0, 0, 1, 1), 1 << 20, 1 << 20), std::invalid_argument);
}

TEST(GridMeshTest, RestPositionsSpreadOverTheRectangle) {
    EXPECT_EQ(gridRestPositions(QRectF(0, 0, 10, 20), 2, 3),
              (std::vector<float>{0, 0, 10, 0, 0, 10, 10, 10, 0, 20, 10, 20}));
    EXPECT_EQ(gridRestPositions(QRectF(5, 7, 10, 20), 1, 2), (std::vector<float>{5, 7, 5, 27}));
}

TEST(PolygonOpsTest, EvenOddCrossings) {
    const std::vector<QPointF> diamond = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    EXPECT_TRUE(pointInPolygon({0, 0}, diamond));
    EXPECT_FALSE(pointInPolygon({-20, 0}, diamond));  // its ray passes through two vertices
    EXPECT_FALSE(pointInPolygon({6, 6}, diamond));
    EXPECT_FALSE(pointInPolygon({0, 0}, {}));

    std::vector<QPointF> star;  // a five-pointed star as one self-crossing outline
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.emplace_back(10 * std::cos(a), 10 * std::sin(a));
    }
    EXPECT_FALSE(pointInPolygon({0, 0}, star));
    EXPECT_TRUE(pointInPolygon({0, -7}, star));
}

TEST(PolygonOpsTest, BoundsIgnoreNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(boundsOfPoints({}), QRectF(0, 0, 0, 0));
    const std::vector<QPointF> points = {{nan, 3}, {2, -1}, {5, nan}, {-4, 8}};
    EXPECT_EQ(boundsOfPoints(points), QRectF(QPointF(-4, -1), QPointF(5, 8)));
}

}  // namespace
}  // namespace vd
