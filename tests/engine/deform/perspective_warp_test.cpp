// The perspective warp's mesh: block sizes, the affine case, seams blended in either direction,
// and any number of planes drawn.
#include "deform_test_support.h"

#include "engine/perspective_warp/pw_mesh.h"
#include "engine/perspective_warp/pw_renderer.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// The list holds x, y pairs: vertex 3 is read from entries 6 and 7.
QPointF at(const std::vector<float>& list, std::size_t vertex) { return QPointF(list[vertex * 2], list[vertex * 2 + 1]); }

TEST(PerspectiveWarpMesh, OnePlaneIsA17By17BlockAndAParallelogramIsAffine) {
    const PerspectiveWarpSpec spec{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.1, 0}, {1, 0.2}, {0.9, 1}, {0, 0.8}}, {PwPlane{0, 1, 2, 3}}};
    const PwMesh mesh = perspectiveWarpMesh(spec, QRectF(0, 0, 100, 50));
    // A plane is 17 x 17 = 289 vertices of two floats each. Its 16 x 16 squares are two triangles
    // apiece, so 256 x 6 = 1536 indices.
    EXPECT_EQ(mesh.positions.size(), 289u * 2);
    EXPECT_EQ(mesh.rest.size(), 289u * 2);
    EXPECT_EQ(mesh.indices.size(), 1536u);

    // Entries 6 and 7 are the perspective terms. Here the first and third corners add up to the
    // same point as the second and fourth, (13, 12), so both terms are exactly zero and the map is
    // affine.
    const auto h = squareToQuad({QPointF(0, 0), QPointF(10, 2), QPointF(13, 12), QPointF(3, 10)});
    EXPECT_EQ(h[6], 0);
    EXPECT_EQ(h[7], 0);
    // Now the sums are (14, 12) and (10, 10), so the quad is no parallelogram and needs a
    // perspective term.
    const auto p = squareToQuad({QPointF(0, 0), QPointF(10, 0), QPointF(14, 12), QPointF(0, 10)});
    EXPECT_NE(p[6], 0);
}

// Each plane has its own perspective map. Two such maps agree at the shared pins but may space the
// points between them differently, so the mesh has to bring both sides to common positions or the
// seam would open.
TEST(PerspectiveWarpMesh, PlanesSharingAnEdgeMeetExactlyWhicheverWayItRuns) {
    // Pins 0 1 2 / 3 4 5 left to right on two rows; plane A = (0,1,4,3), plane B shares 1-4.
    const std::vector<QPointF> rest{{0, 0}, {0.5, 0}, {1, 0}, {0, 1}, {0.5, 1}, {1, 1}};
    const std::vector<QPointF> moved{{0, 0.1}, {0.55, 0}, {1, 0.2}, {0.05, 1}, {0.45, 0.9}, {1, 1}};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "second plane's edge runs 4 -> 1" : "both run 1 -> 4");
        // B's left edge is (tl, bl); listing B upside down makes that edge run 4 -> 1.
        const PwPlane b = reversed ? PwPlane{4, 5, 2, 1} : PwPlane{1, 2, 5, 4};
        const PerspectiveWarpSpec spec{rest, moved, {PwPlane{0, 1, 4, 3}, b}};
        const PwMesh mesh = perspectiveWarpMesh(spec, QRectF(0, 0, 200, 100));
        // Plane B without its neighbour has no shared edge, which makes it the reference for
        // positions that no blending has touched.
        const PerspectiveWarpSpec alone{rest, moved, {b}};
        const PwMesh unblended = perspectiveWarpMesh(alone, QRectF(0, 0, 200, 100));
        for (int n = 0; n < 17; ++n) {
            const std::size_t aVertex = std::size_t(n * 17 + 16);               // A's right column
            // Vertices run row by row, so a vertex is row * 17 + column. For n = 2, A's vertex is
            // 50; B's is 289 + 34 = 323, or, when reversed, row 14 and 289 + 238 = 527.
            const std::size_t bRow = std::size_t(reversed ? 16 - n : n);
            const std::size_t bVertex = 289 + bRow * 17;                        // B's left column
            EXPECT_EQ(at(mesh.positions, aVertex), at(mesh.positions, bVertex));
            // The rest positions must agree as well, or the picture would jump across a seam whose
            // outline is closed.
            EXPECT_EQ(at(mesh.rest, aVertex), at(mesh.rest, bVertex));
            // B's far side is untouched by the pull.
            const std::size_t far = 289 + bRow * 17 + 16;
            // The lone mesh has a single block, so B's index drops the 289 vertices of A.
            EXPECT_EQ(at(mesh.positions, far), at(unblended.positions, far - 289));
        }
    }
}

// 300 blocks of 289 vertices make 86,700, more than a 16-bit index can address in one draw.
TEST(PerspectiveWarpRenderer, ThreeHundredPlanesAllDraw) {
    // A 20 x 15 grid of planes at rest: every plane, the last included, draws its part.
    constexpr int kColumns = 20, kRows = 15;
    PerspectiveWarpSpec spec;
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) spec.rest.emplace_back(double(i) / kColumns, double(j) / kRows);
    spec.pins = spec.rest;
    // Pins were added row by row with 21 to a row, one more than the planes: pin(3, 2) is 2 * 21 +
    // 3 = 45.
    const auto pin = [](int i, int j) { return j * (kColumns + 1) + i; };
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) spec.planes.push_back(PwPlane{pin(i, j), pin(i + 1, j), pin(i + 1, j + 1), pin(i, j + 1)});
    ASSERT_EQ(spec.planes.size(), 300u);
    const test::DeformedLayer layer(QRectF(0, 0, 200, 150), QImage());
    QImage drawn = test::blankImage(200, 150);
    Canvas canvas(drawn);
    PerspectiveWarpRenderer::paint(canvas, layer, spec, [&](Canvas& c) { layer.paintBody(c); });
    // A plane covers 10 x 10 pixels. The first and third points are the middles of the first and
    // last plane; the other two lie against a border between planes, where a gap in the seam would
    // lower the alpha.
    for (const QPoint p : {QPoint(5, 5), QPoint(100, 75), QPoint(195, 145), QPoint(185, 140)})
        EXPECT_EQ(drawn.pixelColor(p).alpha(), 255) << p.x() << "," << p.y();
}

TEST(PerspectiveWarpRenderer, PlanesNamingMissingPinsOrNoPlanesDrawNothing) {
    const test::DeformedLayer layer(QRectF(0, 0, 20, 20), QImage());
    const std::vector<QPointF> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // With four pins the valid numbers are 0 to 3: one spec has no plane, one names pin 7 and one
    // names pin -1.
    for (const PerspectiveWarpSpec& spec : {PerspectiveWarpSpec{square, square, {}},
                                            PerspectiveWarpSpec{square, square, {PwPlane{0, 1, 2, 7}}},
                                            PerspectiveWarpSpec{square, square, {PwPlane{-1, 1, 2, 3}}}}) {
        QImage drawn = test::blankImage(20, 20);
        Canvas canvas(drawn);
        PerspectiveWarpRenderer::paint(canvas, layer, spec, [&](Canvas& c) { layer.paintBody(c); });
        EXPECT_EQ(drawn.pixelColor(10, 10).alpha(), 0);
    }
}

}  // namespace
}  // namespace vd
