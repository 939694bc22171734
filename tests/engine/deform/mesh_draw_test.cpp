// The textured-mesh draw against OpenCV's affine warp, and grids at rest against the plain body.
#include "deform_test_support.h"

#include "core/geometry/grid_mesh.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "engine/deform/distort_mesh_renderer.h"
#include "engine/deform/surface_mesh_renderer.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace vd {
namespace {

QImage paintedOnce(QSize size, double scale, const std::function<void(Canvas&)>& paint) {
    QImage image = test::blankImage(size.width(), size.height());
    Canvas canvas(image);
    canvas.scale(scale);
    paint(canvas);
    return image;
}

TEST(MeshDraw, AnAffineSurfaceMeshMatchesOpenCvsBilinearAffineWarp) {
    // The body is a 64 x 48 picture over 32 x 24 units, so the raster (2 px a unit) holds it
    // pixel for pixel; the canvas is scaled by 2 so nothing shrinks (no mipmaps).
    const QRectF bounds(0, 0, 32, 24);
    const QImage picture = test::smoothPicture(64, 48);
    const double angle = 10.0 * M_PI / 180.0, k = 1.1;
    const double a = k * std::cos(angle), b = -k * std::sin(angle), c = k * std::sin(angle), d = k * std::cos(angle);
    const double tx = 12, ty = 4;  // layer units
    std::vector<float> points = gridRestPositions(bounds, 5, 5);
    for (std::size_t i = 0; i < points.size(); i += 2) {
        const double x = points[i], y = points[i + 1];
        points[i] = float(a * x + b * y + tx);
        points[i + 1] = float(c * x + d * y + ty);
    }
    test::Deformations deformations;
    const auto mesh = std::make_shared<SurfaceMeshGrid>(4, 4, points);
    const test::DeformedLayer layer(bounds, picture, deformations);
    const QImage drawn = paintedOnce(QSize(128, 112), 2, [&](Canvas& canvas) {
        SurfaceMeshRenderer::paint(canvas, layer, *mesh, [&](Canvas& c) { layer.paintBody(c); });
    });

    // Picture pixel centre (s + 0.5) lies at layer (s + 0.5) / 2, i.e. device A (s + 0.5) + 2t.
    const cv::Matx23d m(a, b, a * 0.5 + b * 0.5 + 2 * tx - 0.5, c, d, c * 0.5 + d * 0.5 + 2 * ty - 0.5);
    const QImage source = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const cv::Mat src(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                      std::size_t(source.bytesPerLine()));
    QImage expected = test::blankImage(drawn.width(), drawn.height());
    cv::Mat dst(expected.height(), expected.width(), CV_8UC4, expected.bits(), std::size_t(expected.bytesPerLine()));
    cv::warpAffine(src, dst, m, dst.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));

    // Away from the edges: a square well inside the warped picture.
    EXPECT_LE(test::maxChannelDifference(drawn, expected, QRect(35, 25, 40, 25)), 2);
    EXPECT_EQ(drawn.pixelColor(2, 100).alpha(), 0);
}

TEST(MeshDraw, GridsAtRestDrawTheBodyUnchanged) {
    const QRectF bounds(4, 6, 40, 30);
    const test::DeformedLayer layer(bounds, test::smoothPicture(80, 60));
    const QImage plain = paintedOnce(QSize(96, 84), 2, [&](Canvas& canvas) { layer.paintBody(canvas); });
    const BodyPainter body = [&](Canvas& c) { layer.paintBody(c); };
    const SurfaceMeshGrid rest(3, 2, gridRestPositions(bounds, 4, 3));
    const QImage surface = paintedOnce(QSize(96, 84), 2, [&](Canvas& c) { SurfaceMeshRenderer::paint(c, layer, rest, body); });
    const QImage distort = paintedOnce(QSize(96, 84), 2, [&](Canvas& c) {
        DistortMeshRenderer::paint(c, layer, DistortQuad{}, body);
    });
    const QRect inside(9, 13, 78, 58);
    EXPECT_LE(test::maxChannelDifference(surface, plain, inside), 1);
    EXPECT_LE(test::maxChannelDifference(distort, plain, inside), 1);
}

TEST(MeshDraw, ANonConvexQuadFoldsTheGridBilinearly) {
    const QRectF bounds(0, 0, 40, 40);
    const test::DeformedLayer layer(bounds, QImage());
    // The bottom-right corner pulled across the diagonal, to the top-left quarter.
    const DistortQuad quad{{0, 0}, {1, 0}, {0.25, 0.25}, {0, 1}};
    const QImage drawn = paintedOnce(QSize(40, 40), 1, [&](Canvas& c) {
        DistortMeshRenderer::paint(c, layer, quad, [&](Canvas& body) { layer.paintBody(body); });
    });
    EXPECT_GT(drawn.pixelColor(20, 3).alpha(), 200);  // along the top edge
    EXPECT_GT(drawn.pixelColor(3, 20).alpha(), 200);  // along the left edge
    EXPECT_EQ(drawn.pixelColor(36, 36).alpha(), 0);   // the original corner is empty
}

}  // namespace
}  // namespace vd
