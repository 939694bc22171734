// A sheet of every deformation drawn through its renderer over a picture of a grid and text, for
// a person to look at: the warp presets, a lattice, two perspective planes, a non-convex distort,
// a surface mesh, a liquify bake and a puppet in its three modes with pin depths. The checks only
// guard that each one drew something.
#include "deform_test_support.h"

#include "core/geometry/grid_mesh.h"
#include "engine/deform/distort_mesh_renderer.h"
#include "engine/deform/surface_mesh_renderer.h"
#include "engine/liquify/liquify_mesh_painter.h"
#include "engine/perspective_warp/pw_renderer.h"
#include "engine/puppet/puppet_mesh_cache.h"
#include "engine/puppet/puppet_renderer.h"
#include "engine/puppet/puppet_solution_cache.h"
#include "engine/warp/renderer/warp_renderer.h"
#include "layers/liquify/liquify_mesh.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "layers/warp/warp_patch.h"
#include "support/test_paths.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vd {
namespace {

// Each cell is 150 pixels square and holds a 90-pixel box set 30 from the left and 36 from the
// top. That leaves 30 pixels on the right and 24 below for a deformation that bulges out of its
// box before it reaches the next cell.
constexpr int kCell = 150;
constexpr int kColumns = 6;

// The opaque fill matters to the check: drewIn looks at alpha alone, so the spaces between the
// lines count as drawn too.
QImage gridWithText() {
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 246, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 90, 200), 3));
    for (int i = 0; i <= 240; i += 30) {
        painter.drawLine(i, 0, i, 240);
        painter.drawLine(0, i, 240, i);
    }
    QFont font = painter.font();
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(200, 40, 60));
    painter.drawText(QRectF(0, 0, 240, 240), Qt::AlignCenter, "Ag");
    painter.end();
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Cells are handed out left to right, then top to bottom. The image has room for 6 x 5 = 30 of
// them, so drawing more deformations than that needs more rows.
struct Sheet {
    QImage image = test::blankImage(kColumns * kCell, 5 * kCell);
    int next = 0;

    // The next cell's 90 x 90 box, its label drawn above it.
    QRectF cell(const QString& label) {
        // Cell 7, for example, falls in column 1 and row 1, which puts its box at (180, 186).
        const int at = next++;
        const QRectF box((at % kColumns) * kCell + 30, (at / kColumns) * kCell + 36, 90, 90);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(box.left() - 20, box.top() - 18), label);
        return box;
    }
    // Looks at every third pixel both ways, 30 x 30 = 900 samples in a box, and wants more than 50
    // of them painted. The bar is low because a folded or bent body may leave much of its box
    // empty.
    bool drewIn(const QRectF& box) const {
        int painted = 0;
        for (int y = int(box.top()); y < int(box.bottom()); y += 3)
            for (int x = int(box.left()); x < int(box.right()); x += 3) painted += image.pixelColor(x, y).alpha() > 0;
        return painted > 50;
    }
};

// Takes the next cell, builds a layer whose bounds are that cell's box and hands it to the given
// renderer. The body goes along as a callback, so the renderer decides which canvas it is painted
// on.
void draw(Sheet& sheet, const QString& label, const test::Deformations& d,
          const std::function<void(Canvas&, const test::DeformedLayer&, const BodyPainter&)>& render) {
    const QRectF box = sheet.cell(label);
    // Painted once and shared by the cells, so what differs between them is the deformation.
    static const QImage picture = gridWithText();
    const test::DeformedLayer layer(box, picture, d, label.toStdString());
    {
        // The inner block ends the canvas before drewIn reads the image's pixels.
        Canvas canvas(sheet.image);
        render(canvas, layer, [&](Canvas& c) { layer.paintBody(c); });
    }
    // An expectation rather than an assertion, so one empty cell does not stop the rest of the
    // sheet from being drawn and saved.
    EXPECT_TRUE(sheet.drewIn(box)) << label.toStdString();
}

TEST(DeformationSheet, EveryDeformationDraws) {
    // Both caches are shared by the whole process; clearing them makes the puppet cells start
    // without anything an earlier test left there.
    PuppetMeshCache::instance().clear();
    PuppetSolutionCache::instance().clear();
    Sheet sheet;
    for (int index = 1; index < kWarpStyleCount; ++index) {
        const auto style = static_cast<WarpStyle>(index);
        test::Deformations d;
        d.warp = WarpSpec{}.copyWith(style, 0.5);
        draw(sheet, QString::fromUtf8(warpStyleName(style).data()), d,
             [](Canvas& c, const test::DeformedLayer& l, const BodyPainter& body) {
                 WarpRenderer::paintBody(c, l, body);
             });
    }

    const std::vector<double> u{0, 0.5, 1}, v{0, 0.5, 1};
    // u and v include the ends 0 and 1, which gives 3 x 3 = 9 points, while tryBuild below takes
    // just the inner division of each axis, 0.5.
    std::vector<QPointF> points = identityLatticePoints(u, v);
    // The shifts come from the point's index, so the picture is the same on every run. They reach
    // at most 0.08 of the box, about 7 pixels; point 0 moves straight down by 0.08.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] += QPointF(0.08 * std::sin(i * 1.3), 0.08 * std::cos(i * 0.7));
    test::Deformations lattice;
    // The warp has to hold a value before its lattice can be set through the arrow.
    lattice.warp = WarpSpec{};
    lattice.warp->lattice = WarpLattice::tryBuild(points, {0.5}, {0.5});
    draw(sheet, "lattice", lattice,
         [](Canvas& c, const test::DeformedLayer& l, const BodyPainter& body) { WarpRenderer::paintBody(c, l, body); });

    test::Deformations planes;
    // The first list is the pins at rest, the second the same pins moved, both as fractions of the
    // bounds. The planes share pins 1 and 4, which stay where they were, so the outer corners bend
    // away from a fixed middle edge.
    planes.perspective = PerspectiveWarpSpec{{{0, 0}, {0.5, 0}, {1, 0}, {0, 1}, {0.5, 1}, {1, 1}},
                                             {{0.1, 0.15}, {0.5, 0}, {0.95, 0.2}, {0, 0.9}, {0.5, 1}, {1, 0.8}},
                                             {PwPlane{0, 1, 4, 3}, PwPlane{1, 2, 5, 4}}};
    draw(sheet, "two planes", planes, [](Canvas& c, const test::DeformedLayer& l, const BodyPainter& body) {
        PerspectiveWarpRenderer::paint(c, l, *l.perspectiveWarp(), body);
    });

    // The layer itself carries no deformation in this cell and the next two; the geometry goes to
    // the renderer directly.
    draw(sheet, "distort, folded", {}, [](Canvas& c, const test::DeformedLayer& l, const BodyPainter& body) {
        // The corner at (0.3, 0.35) lies inside the triangle of the other three, which is what
        // makes the quad non-convex.
        DistortMeshRenderer::paint(c, l, DistortQuad{{0, 0}, {1, 0.1}, {0.3, 0.35}, {0.1, 1}}, body);
    });

    draw(sheet, "surface mesh", {}, [](Canvas& c, const test::DeformedLayer& l, const BodyPainter& body) {
        std::vector<float> points = gridRestPositions(l.bounds(), 5, 5);
        // Points are stored as x, y pairs, so i steps by two and the y after each x is moved. The
        // wave is 8 pixels high and about 63 long, roughly one and a half waves across the box.
        for (std::size_t i = 0; i < points.size(); i += 2) points[i + 1] += float(8 * std::sin(points[i] * 0.1));
        SurfaceMeshRenderer::paint(c, l, SurfaceMeshGrid(4, 4, points), body);
    });

    draw(sheet, "liquify", {}, [](Canvas& c, const test::DeformedLayer& l, const BodyPainter&) {
        static const QImage picture = gridWithText();
        // The mesh is laid over the picture's own 240 x 240 pixels, not over the box in the sheet.
        const LiquifyMesh rest = LiquifyMesh::identity(QRectF(0, 0, 240, 240));
        std::vector<float> moved = rest.vertexRest();
        for (std::size_t i = 0; i < moved.size(); i += 2) {
            const double dx = moved[i] - 120, dy = moved[i + 1] - 120, r = std::hypot(dx, dy);
            // A twirl about the centre: 1.2 radians in the middle, about 0.44 at 63 pixels out and
            // 0.03 at 120, so the picture's borders hardly move. Turning keeps each vertex at its
            // distance r.
            const double turn = 1.2 * std::exp(-r * r / 4000), cs = std::cos(turn), sn = std::sin(turn);
            moved[i] = float(120 + dx * cs - dy * sn);
            moved[i + 1] = float(120 + dx * sn + dy * cs);
        }
        const QImage baked =
            LiquifyMeshPainter::bakeToImageSync(rest.copyWith(std::nullopt, std::nullopt, moved), picture);
        // The baked picture is scaled down here from its own pixels to the 90-pixel box.
        c.drawImageRect(baked, QRectF(baked.rect()), l.bounds(), Paint{});
    });

    // The modes get the same outline and the same pins, so their cells can be compared side by
    // side.
    for (const PuppetMode mode : {PuppetMode::rigid, PuppetMode::normal, PuppetMode::distort}) {
        test::Deformations d;
        PuppetSpec spec;
        spec.mode = mode;
        spec.contours = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        PuppetPin left, right;
        left.rest = left.position = QPointF(0.2, 0.5);
        right.rest = QPointF(0.8, 0.5);
        right.position = QPointF(0.45, 0.15);  // folded back over the left half, drawn on top
        right.depth = 1;
        spec.pins = {left, right};
        d.puppet = spec;
        draw(sheet, QString("puppet ") + QString::fromUtf8(puppetModeName(mode).data()), d,
             [](Canvas& c, const test::DeformedLayer& l, const BodyPainter& body) {
                 // The solve is brought to its end first, so that paintBody has a solution to draw
                 // and can answer true.
                 test::settlePuppetSolve(l);
                 EXPECT_TRUE(PuppetRenderer::paintBody(c, l, body));
             });
    }
    ASSERT_TRUE(sheet.image.save(test::outputDir("services_deform") + "/deformations.png"));
}

}  // namespace
}  // namespace vd
