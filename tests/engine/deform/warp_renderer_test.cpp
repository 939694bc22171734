// The envelope warp's renderer: grid sizes and the straight-through identity.
#include "deform_test_support.h"

#include "engine/warp/renderer/warp_renderer.h"
#include "layers/warp/warp_patch.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(WarpRenderer, PresetsAndLatticesSampleTheirCells) {
    WarpSpec arc;
    arc.style = WarpStyle::arc;
    arc.bend = 0.5;
    const WarpMesh preset = WarpRenderer::meshFor(QRectF(0, 0, 100, 50), arc);
    ASSERT_EQ(preset.us.size(), 24u);
    ASSERT_EQ(preset.vs.size(), 24u);
    // 24 samples include both ends and so leave 23 gaps; the last one must be exactly 1 for the
    // grid to reach the far edge.
    EXPECT_DOUBLE_EQ(preset.us[1], 1.0 / 23);
    EXPECT_EQ(preset.us.back(), 1.0);
    EXPECT_EQ(preset.positions.size(), 24u * 24 * 2);

    const std::vector<double> u{0, 0.5, 1}, v{0, 0.25, 0.5, 0.75, 1};
    const auto lattice = WarpLattice::tryBuild(identityLatticePoints(u, v), {0.5}, {0.25, 0.5, 0.75});
    ASSERT_TRUE(lattice);
    WarpSpec custom;
    custom.lattice = lattice;
    const WarpMesh grid = WarpRenderer::meshFor(QRectF(0, 0, 100, 50), custom);
    // Each lattice cell gets 16 steps and neighbours share their border sample: two cells across
    // give 2 * 16 + 1 = 33, four down give 4 * 16 + 1 = 65.
    EXPECT_EQ(grid.us.size(), 33u);
    EXPECT_EQ(grid.vs.size(), 65u);
    // Passing 10 gives 9, fewer than the 16 a cell gets above.
    EXPECT_EQ(WarpRenderer::samplesPerCell(10), 9);
}

TEST(WarpRenderer, AnIdentityWarpPaintsTheBodyOnTheSameCanvasAndAnEmptySourceNothing) {
    WarpSpec banner;
    banner.style = WarpStyle::banner;
    banner.bend = 0;
    // The warp counts as an identity at bend 0 even with the balance set.
    banner.balance = 1;
    test::Deformations identity;
    identity.warp = banner;
    const test::DeformedLayer layer(QRectF(0, 0, 20, 20), QImage(), identity);
    QImage target = test::blankImage(20, 20);
    Canvas canvas(target);
    const Canvas* painted = nullptr;
    // The callback paints nothing and keeps the address of its canvas, which shows whether the
    // renderer went through a raster of its own.
    WarpRenderer::paintBody(canvas, layer, [&](Canvas& c) { painted = &c; });
    EXPECT_EQ(painted, &canvas);  // no raster in between

    test::Deformations bent;
    // Bent, so that the straight-through path does not apply and the zero width alone must keep
    // the body from being painted.
    bent.warp = banner.copyWith(std::nullopt, 0.5);
    const test::DeformedLayer empty(QRectF(0, 0, 0, 20), QImage(), bent);
    bool called = false;
    WarpRenderer::paintBody(canvas, empty, [&](Canvas&) { called = true; });
    EXPECT_FALSE(called);
}

TEST(WarpRenderer, TheRastersCornersLandOnTheWarpedCorners) {
    WarpSpec arch;
    arch.style = WarpStyle::arc;
    arch.bend = 0.5;
    test::Deformations d;
    d.warp = arch;
    const test::DeformedLayer layer(QRectF(10, 40, 80, 40), QImage(), d);
    QImage drawn = test::blankImage(120, 120);
    Canvas canvas(drawn);
    WarpRenderer::paintBody(canvas, layer, [&](Canvas& c) { layer.paintBody(c); });
    const WarpMesh mesh = WarpRenderer::meshFor(layer.bounds(), arch);
    // The top-middle sample moved up: the drawn body follows it.
    const std::size_t mid = 12;
    // Positions are stored row by row, so entry 12 belongs to the top row, at 12 / 23, just right
    // of the middle. Unwarped it would lie at y = 40.
    const QPointF top(mesh.positions[mid * 2], mesh.positions[mid * 2 + 1]);
    EXPECT_LT(top.y(), 35);
    // One probe two pixels below the computed edge and one two pixels above it pin the drawn edge
    // between them.
    EXPECT_GT(drawn.pixelColor(int(top.x()), int(top.y()) + 2).alpha(), 200);
    EXPECT_EQ(drawn.pixelColor(int(top.x()), int(top.y()) - 2).alpha(), 0);
}

}  // namespace
}  // namespace vd
