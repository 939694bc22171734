// Textured triangle meshes: agreement with drawImageRect, seamless warped grids, vertex colours.
#include "canvas_test_support.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/one_to_one_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vd {
namespace {

QImage checkerboard(int side, int cell) {
    QImage image = test::blankCanvasImage(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            test::setPixel(image, x, y,
                           (x / cell + y / cell) % 2 ? test::Rgba{230, 60, 40, 255} : test::Rgba{20, 40, 200, 255});
    return image;
}

Paint imagePaint(const QImage& image, FilterQuality quality) {
    Paint paint;
    paint.shader = Shader::image(image, TileMode::clamp, TileMode::clamp, {}, quality);
    return paint;
}

// A (cells + 1)² grid over rect with texture coordinates over the texture, each point moved by warp.
TriangleMesh grid(int cells, const QRectF& rect, QSizeF texture, const std::function<QPointF(QPointF)>& warp) {
    TriangleMesh mesh;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const double u = double(i) / cells, v = double(j) / cells;
            mesh.positions.push_back(warp(QPointF(rect.left() + u * rect.width(), rect.top() + v * rect.height())));
            mesh.texCoords.push_back(QPointF(u * texture.width(), v * texture.height()));
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto at = [&](int di, int dj) { return std::uint32_t((j + dj) * (cells + 1) + i + di); };
            mesh.indices.insert(mesh.indices.end(), {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)});
        }
    return mesh;
}

TEST(MeshTest, twoTrianglesMatchDrawImageRect) {
    const QImage texture = checkerboard(64, 8);
    struct Case {
        QRectF dst;
        FilterQuality quality;
    };
    for (const Case& c :
         {Case{QRectF(10, 12, 64, 64), FilterQuality::none}, Case{QRectF(10, 12, 64, 64), FilterQuality::low},
          Case{QRectF(8, 4, 96, 80), FilterQuality::low}, Case{QRectF(8, 4, 32, 24), FilterQuality::medium}}) {
        QImage expected = test::blankCanvasImage(120, 100);
        Paint plain;
        plain.filterQuality = c.quality;
        Canvas(expected).drawImageRect(texture, QRectF(texture.rect()), c.dst, plain);
        QImage meshed = test::blankCanvasImage(120, 100);
        const TriangleMesh mesh = grid(1, c.dst, texture.size(), [](QPointF p) { return p; });
        Canvas(meshed).drawMesh(mesh, BlendMode::srcOver, imagePaint(texture, c.quality));
        EXPECT_LE(test::maxChannelDifference(meshed, expected), 1) << c.dst.width() << " " << int(c.quality);
    }
}

TEST(MeshTest, warpedGridHasNoSeamsAndNoOverlaps) {
    const QImage texture = checkerboard(256, 32);
    const auto warp = [](QPointF p) {
        return QPointF(p.x() + 14 * std::sin(p.y() / 37.0),
                       p.y() + 11 * std::sin(p.x() / 29.0) + 0.0005 * p.x() * p.x());
    };
    const TriangleMesh mesh = grid(32, QRectF(30, 20, 300, 260), texture.size(), warp);
    QImage image = test::blankCanvasImage(380, 340);
    Canvas(image).drawMesh(mesh, BlendMode::srcOver, imagePaint(texture, FilterQuality::medium));
    test::savePicture(image, QStringLiteral("mesh_warped_grid.png"));

    // Half-transparent white: a seam shows as less than half, an overlap as more.
    QImage white(8, 8, QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    Paint half = imagePaint(white, FilterQuality::low);
    half.color = 0x80000000u;
    QImage coverage = test::blankCanvasImage(380, 340);
    TriangleMesh flat = mesh;
    flat.texCoords.clear();
    Canvas(coverage).drawMesh(flat, BlendMode::srcOver, half);
    // Inside the outline (well away from it), every pixel has exactly one triangle's worth.
    QPainterPath outline;
    {
        QPolygonF ring;
        const int n = 33;
        for (int i = 0; i < n; ++i) ring << mesh.positions[i];
        for (int j = 1; j < n; ++j) ring << mesh.positions[j * n + n - 1];
        for (int i = n - 2; i >= 0; --i) ring << mesh.positions[(n - 1) * n + i];
        for (int j = n - 2; j > 0; --j) ring << mesh.positions[j * n];
        ring << ring.first();
        outline.addPolygon(ring);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(6);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath border = stroker.createStroke(outline);
    int checked = 0;
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (!outline.contains(centre) || border.contains(centre)) continue;
            ++checked;
            ASSERT_EQ(test::pixelAt(coverage, x, y)[3], 128) << x << "," << y;
        }
    EXPECT_GT(checked, 60000);
}

// On the pool the triangles are set up in pieces, each band starts once the pieces that reach it
// are done, and the last rows of a band may go to another thread; drawn from a pool thread, the
// same mesh is set up and drawn in one piece. Both give the same bytes.
TEST(MeshTest, aWarpDrawnAcrossThePoolMatchesItDrawnOnOneThread) {
    const QImage texture = checkerboard(300, 7);
    // At part opacity a row drawn twice or missed shows.
    Paint paint = imagePaint(texture, FilterQuality::medium);
    paint.color = 0xA0FFFFFFu;
    const TriangleMesh mesh = grid(26, QRectF(-20, -15, 1180, 1460), texture.size(), [](QPointF p) {
        return QPointF(p.x() + 40 * std::sin(p.y() / 90.0), p.y() + 0.3 * p.x() * std::sin(p.x() / 200.0));
    });
    const auto draw = [&] {
        QImage picture = test::blankCanvasImage(1100, 1400);
        picture.fill(QColor(40, 90, 160, 200));
        Canvas(picture).drawMesh(mesh, BlendMode::srcOver, paint);
        return picture;
    };
    std::packaged_task<QImage()> onOneThread(draw);
    std::future<QImage> drawn = onOneThread.get_future();
    WorkerPool::shared().post([&onOneThread] { onOneThread(); });
    const QImage reference = drawn.get();
    for (int round = 0; round < 3; ++round)
        ASSERT_EQ(test::maxChannelDifference(draw(), reference), 0) << "round " << round;
}

// Vertical and horizontal edges cut every row or column at the same place: a grid of them at
// fractional positions still gives every inside pixel exactly one triangle's worth, and a
// grid laid one to one on its texture matches drawImageRect up to the last column and row.
TEST(MeshTest, axisAlignedGridsHaveNoSeamsAndCopyTexelsOneToOne) {
    QImage white(8, 8, QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    Paint half = imagePaint(white, FilterQuality::low);
    half.color = 0x80000000u;
    const QRectF rect(10.37, 7.81, 61.5, 49.25);
    TriangleMesh flat = grid(9, rect, white.size(), [](QPointF p) { return p; });
    flat.texCoords.clear();
    QImage coverage = test::blankCanvasImage(84, 64);
    Canvas(coverage).drawMesh(flat, BlendMode::srcOver, half);
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (rect.adjusted(1, 1, -1, -1).contains(centre)) {
                ASSERT_EQ(test::pixelAt(coverage, x, y)[3], 128) << x << "," << y;
            } else if (!rect.adjusted(-1, -1, 1, 1).contains(centre)) {
                ASSERT_EQ(test::pixelAt(coverage, x, y)[3], 0) << x << "," << y;
            }
        }

    const QImage texture = checkerboard(64, 5);
    const QRectF placed(7, 5, 64, 64);
    QImage expected = test::blankCanvasImage(80, 80);
    Paint plain;
    plain.filterQuality = FilterQuality::medium;
    Canvas(expected).drawImageRect(texture, QRectF(texture.rect()), placed, plain);
    QImage meshed = test::blankCanvasImage(80, 80);
    const TriangleMesh mesh = grid(8, placed, texture.size(), [](QPointF p) { return p; });
    Canvas(meshed).drawMesh(mesh, BlendMode::srcOver, imagePaint(texture, FilterQuality::medium));
    EXPECT_EQ(test::maxChannelDifference(meshed, expected), 0);
}

// Texture coordinates that equal the positions moved by whole texels put the image on the
// pixels one to one, and then neighbouring triangles may be drawn together as the shape they
// make. That must not change a pixel: every mesh here is drawn again with white vertex
// colours, which leave each texel as it is, and the two pictures must be identical, opaque or
// at half opacity (where a pixel drawn twice or missed would show) over a busy background.
TEST(MeshTest, oneToOneMeshesDrawExactlyAsTheirTriangles) {
    QImage texture(160, 140, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const int a = (x * 7 + y * 3) % 5 == 0 ? 140 : 255;
            test::setPixel(texture, x, y, {(x * 5) % a, (y * 9) % a, ((x + y) * 3) % a, a});
        }
    QImage background = test::blankCanvasImage(150, 130);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            test::setPixel(background, x, y,
                           (x / 3 + y / 5) % 2 ? test::Rgba{90, 20, 60, 255} : test::Rgba{0, 0, 0, 0});

    // cells² cells from origin, each step apart; warp moves points; texture coordinates are the
    // unwarped points plus shift.
    const auto oneToOne = [](int cells, QPointF origin, QPointF step, QPointF shift,
                             const std::function<QPointF(int, int, QPointF)>& warp) {
        TriangleMesh mesh;
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                const QPointF p(origin.x() + i * step.x(), origin.y() + j * step.y());
                mesh.positions.push_back(warp(i, j, p));
                mesh.texCoords.push_back(p + shift);
            }
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const auto at = [&](int di, int dj) { return std::uint32_t((j + dj) * (cells + 1) + i + di); };
                if ((i + j) % 3 == 0)  // the other diagonal now and then
                    mesh.indices.insert(mesh.indices.end(),
                                        {at(0, 0), at(1, 0), at(0, 1), at(1, 0), at(1, 1), at(0, 1)});
                else
                    mesh.indices.insert(mesh.indices.end(),
                                        {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)});
            }
        return mesh;
    };
    const auto still = [](int, int, QPointF p) { return p; };
    // Some inner points moved: the triangles around them are not one to one.
    const auto dented = [](int i, int j, QPointF p) {
        return (i * 5 + j * 3) % 7 == 0 && i > 0 && j > 0 && i < 12 && j < 12 ? p + QPointF(2.3, -1.7) : p;
    };
    struct Case {
        const char* name;
        TriangleMesh mesh;
    };
    std::vector<Case> cases{
        {"aligned", oneToOne(12, {6, 4}, {10, 9}, {3, 5}, still)},
        {"fractional", oneToOne(12, {3.3, 2.6}, {9.71, 8.37}, {4, 3}, still)},
        {"dented", oneToOne(12, {3.3, 2.6}, {9.71, 8.37}, {4, 3}, dented)},
        {"past the texture", oneToOne(12, {5, 5}, {11.5, 10}, {-20, 12}, still)},
        // Every row of cell edges through pixel centres, whose owners the triangles on either
        // side decide edge piece by edge piece.
        {"through pixel centres", oneToOne(12, {3.3, 2.5}, {9.71, 9}, {4, 3}, still)},
    };
    // The same grid as a soup of separate triangles, whose shared edges are found by position.
    TriangleMesh soup;
    for (const std::uint32_t i : cases[1].mesh.indices) {
        soup.positions.push_back(cases[1].mesh.positions[i]);
        soup.texCoords.push_back(cases[1].mesh.texCoords[i]);
    }
    cases.push_back({"soup", soup});
    // Two grids on different parts of the image, one over the other: where they overlap, the
    // triangles keep the order they are drawn in.
    TriangleMesh overlapping = oneToOne(6, {10, 8}, {16, 15}, {0, 0}, still);
    const TriangleMesh over = oneToOne(6, {50, 40}, {14, 13}, {60, 45}, still);
    const auto offset = std::uint32_t(overlapping.positions.size());
    overlapping.positions.insert(overlapping.positions.end(), over.positions.begin(), over.positions.end());
    overlapping.texCoords.insert(overlapping.texCoords.end(), over.texCoords.begin(), over.texCoords.end());
    for (const std::uint32_t i : over.indices) overlapping.indices.push_back(std::uint32_t(offset + i));
    cases.push_back({"overlapping", overlapping});

    for (const Case& c : cases)
        for (const double opacity : {1.0, 0.5}) {
            Paint paint = imagePaint(texture, FilterQuality::medium);
            paint.color = (std::uint32_t(std::lround(opacity * 255)) << 24) | 0xFFFFFFu;
            QImage joined = background.copy();
            Canvas(joined).drawMesh(c.mesh, BlendMode::srcOver, paint);
            TriangleMesh white = c.mesh;
            white.colors.assign(white.positions.size(), 0xFFFFFFFFu);
            QImage apart = background.copy();
            Canvas(apart).drawMesh(white, BlendMode::srcOver, paint);
            EXPECT_EQ(test::maxChannelDifference(joined, apart), 0) << c.name << " at opacity " << opacity;
            if (opacity == 1.0 && std::string(c.name) == "dented")
                test::savePicture(joined, QStringLiteral("mesh_one_to_one_dented.png"));
        }
}

// A mesh that lays its image one to one over a whole rectangle is drawn as rows of texels; the
// picture must be the one its triangles make (drawn again with white vertex colours, which
// leave each texel as it is), whatever the blend mode, opacity, clip and offset, and where its
// texels run off the image (which the rows cannot copy).
TEST(MeshTest, meshesCoveringARectangleOneToOneDrawAsTheirTriangles) {
    QImage texture(96, 80, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const int a = (x * 5 + y * 11) % 7 == 0 ? 90 : 255;
            test::setPixel(texture, x, y, {(x * 13) % a, (y * 7) % a, ((x + 2 * y) * 5) % a, a});
        }
    QImage background = test::blankCanvasImage(90, 76);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            test::setPixel(background, x, y,
                           (x / 4 + y / 3) % 3 ? test::Rgba{30, 70, 10, 120} : test::Rgba{0, 0, 0, 0});
    std::mt19937 random(21);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Cut points of [from, from + length) into count pieces of at least 3 pixels, the inner ones anywhere.
    const auto cuts = [&](int from, int length, int count) {
        std::vector<double> at{double(from)};
        for (int k = 1; k < count; ++k) at.push_back(from + length * double(k) / count + uniform(-0.4, 0.4));
        at.push_back(from + length);
        return at;
    };
    const BlendMode modes[] = {BlendMode::srcOver, BlendMode::src, BlendMode::multiply, BlendMode::dstOut};
    int covered = 0;
    for (int round = 0; round < 48; ++round) {
        const int columns = pick(1, 6), rows = pick(1, 6);
        const int width = pick(columns * 4, 60), height = pick(rows * 4, 50);
        const std::vector<double> xs = cuts(pick(0, 20), width, columns), ys = cuts(pick(0, 18), height, rows);
        // Texels off the image now and then.
        const QPointF shift(pick(-3, 20), pick(-3, 14));
        TriangleMesh mesh;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const bool inner = i > 0 && j > 0 && i < columns && j < rows;
                const QPointF p(xs[i] + (inner ? uniform(-0.9, 0.9) : 0), ys[j] + (inner ? uniform(-0.9, 0.9) : 0));
                mesh.positions.push_back(p);
                mesh.texCoords.push_back(p + shift);
            }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const auto at = [&](int di, int dj) { return std::uint32_t((j + dj) * (columns + 1) + i + di); };
                if (pick(0, 1))
                    mesh.indices.insert(mesh.indices.end(),
                                        {at(0, 0), at(1, 0), at(0, 1), at(1, 0), at(1, 1), at(0, 1)});
                else
                    mesh.indices.insert(mesh.indices.end(),
                                        {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)});
            }
        if (round % 4 == 3) {  // a soup of separate triangles
            TriangleMesh soup;
            for (const std::uint32_t i : mesh.indices) {
                soup.positions.push_back(mesh.positions[i]);
                soup.texCoords.push_back(mesh.texCoords[i]);
            }
            mesh = soup;
        }
        const QPoint offset(pick(-3, 6), pick(-3, 6));
        const bool clipped = round % 3 == 1;
        const QRectF clip(uniform(0, 30), uniform(0, 25), 40, 36);
        // What the rasterizer checks: the device points against the image points.
        std::vector<QPointF> device;
        for (const QPointF& p : mesh.positions) device.push_back(p + offset);
        std::vector<std::uint32_t> same(mesh.positions.size());
        std::iota(same.begin(), same.end(), 0u);
        std::vector<std::array<int, 3>> triangles;
        for (std::size_t i = 0; i + 2 < mesh.indices.size() && round % 4 != 3; i += 3)
            triangles.push_back({int(mesh.indices[i]), int(mesh.indices[i + 1]), int(mesh.indices[i + 2])});
        if (const auto cover = kernels::oneToOneCover(triangles, same, device, mesh.texCoords))
            covered += texture.rect().contains(cover->rect.translated(cover->shiftX, cover->shiftY));
        for (const double opacity : {1.0, 0.6}) {
            Paint paint = imagePaint(texture, FilterQuality::medium);
            paint.color = (std::uint32_t(std::lround(opacity * 255)) << 24) | 0xFFFFFFu;
            const BlendMode mode = modes[(round + int(opacity * 2)) % 4];
            const auto draw = [&](const TriangleMesh& drawn) {
                QImage picture = background.copy();
                Canvas canvas(picture);
                canvas.translate(offset.x(), offset.y());
                if (clipped) canvas.clipRect(clip);
                canvas.drawMesh(drawn, mode, paint);
                return picture;
            };
            TriangleMesh white = mesh;
            white.colors.assign(white.positions.size(), 0xFFFFFFFFu);
            ASSERT_EQ(test::maxChannelDifference(draw(mesh), draw(white)), 0)
                << "round " << round << " at opacity " << opacity;
        }
    }
    EXPECT_GT(covered, 20);  // most grids are drawn as rows
}

// A wide area is drawn in columns: the pixels must be those a narrower area gives, which draws
// in one. The mesh runs off the right of both pictures, so both areas start at the same column
// and only their widths differ; it folds over itself where its middle cells are squeezed.
TEST(MeshTest, wideAreasDrawTheSamePixelsAsNarrowOnes) {
    QImage texture(120, 40, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const int a = (x + y) % 5 == 0 ? 100 : 255;
            test::setPixel(texture, x, y, {(x * 9) % a, (y * 17) % a, ((x * y) * 3) % a, a});
        }
    const TriangleMesh mesh = grid(40, QRectF(-7.3, 1.6, 1500, 44), texture.size(), [](QPointF p) {
        const double fold = p.x() > 600 && p.x() < 700 ? -0.6 * (p.x() - 600) : 0;
        return QPointF(p.x() + fold + 3 * std::sin(p.y() * 0.3), p.y() + 6 * std::sin(p.x() * 0.011));
    });
    for (const FilterQuality quality : {FilterQuality::none, FilterQuality::low, FilterQuality::medium})
        for (const BlendMode mode : {BlendMode::srcOver, BlendMode::multiply}) {
            Paint paint = imagePaint(texture, quality);
            paint.color = 0xB0FFFFFFu;
            const auto draw = [&](int width) {
                QImage picture = test::blankCanvasImage(width, 56);
                picture.fill(QColor(40, 90, 160, 200));
                Canvas(picture).drawMesh(mesh, mode, paint);
                return picture;
            };
            const QImage wide = draw(1400), narrow = draw(520);
            EXPECT_EQ(test::maxChannelDifference(wide.copy(0, 0, 520, 56), narrow), 0)
                << "quality " << int(quality) << ", mode " << int(mode);
        }
}

// Where a mesh's parts overlap, each pixel is drawn over once by each of them, in the order of
// their left sides: the same as drawing them one at a time. Squares on whole pixels have no
// anti-aliased pixel, so whole rows of them wait together before they are drawn.
TEST(MeshTest, overlappingPartsEachDrawTheirOwnPixels) {
    QImage texture(32, 32, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) test::setPixel(texture, x, y, {x * 3, y * 3, 90, 120 + x});
    const TriangleMesh first = grid(1, QRectF(10, 5, 40, 40), texture.size(), [](QPointF p) { return p; });
    const TriangleMesh second = grid(2, QRectF(30, 20, 40, 40), texture.size(), [](QPointF p) { return p; });
    TriangleMesh both = first;
    both.positions.insert(both.positions.end(), second.positions.begin(), second.positions.end());
    both.texCoords.insert(both.texCoords.end(), second.texCoords.begin(), second.texCoords.end());
    for (const std::uint32_t i : second.indices) both.indices.push_back(std::uint32_t(first.positions.size() + i));
    for (const FilterQuality quality : {FilterQuality::none, FilterQuality::low}) {
        const Paint paint = imagePaint(texture, quality);
        QImage together = test::blankCanvasImage(80, 64), apart = test::blankCanvasImage(80, 64);
        Canvas(together).drawMesh(both, BlendMode::srcOver, paint);
        {
            Canvas canvas(apart);
            canvas.drawMesh(first, BlendMode::srcOver, paint);
            canvas.drawMesh(second, BlendMode::srcOver, paint);
        }
        EXPECT_EQ(test::maxChannelDifference(together, apart), 0) << int(quality);
    }
}

// Either winding, shared indices or repeated positions: the same quad, anti-aliased only along
// its outline, with no seam on the diagonal the two triangles share.
TEST(MeshTest, windingAndSharingDoNotChangeWhichEdgesAreOutline) {
    const std::vector<QPointF> corners{{10.3, 10.6}, {50.7, 12.2}, {47.4, 40.2}, {8.9, 37.5}};
    const auto draw = [&](const TriangleMesh& mesh) {
        QImage image = test::blankCanvasImage(64, 56);
        Paint paint;
        paint.color = 0xFF2050E0u;
        Canvas(image).drawMesh(mesh, BlendMode::srcOver, paint);
        return image;
    };
    TriangleMesh shared;
    shared.positions = corners;
    shared.indices = {0, 1, 2, 0, 2, 3};
    const QImage expected = draw(shared);
    EXPECT_EQ(test::pixelAt(expected, 29, 25)[3], 255);  // on the diagonal
    const int edgeAlpha = test::pixelAt(expected, 9, 24)[3];
    EXPECT_GT(edgeAlpha, 0);
    EXPECT_LT(edgeAlpha, 255);

    TriangleMesh reversed = shared;
    reversed.indices = {0, 2, 1, 3, 2, 0};
    TriangleMesh repeated;
    repeated.positions = {corners[2], corners[0], corners[1], corners[3], corners[0], corners[2]};
    for (const TriangleMesh& mesh : {reversed, repeated})
        EXPECT_EQ(test::maxChannelDifference(draw(mesh), expected), 0);
}

TEST(MeshTest, vertexColoursAloneAndOverTheShader) {
    TriangleMesh mesh;
    mesh.positions = {{0, 0}, {60, 0}, {0, 60}};
    mesh.colors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    QImage image = test::blankCanvasImage(64, 64);
    Canvas(image).drawMesh(mesh, BlendMode::srcOver, Paint{});
    EXPECT_GT(test::pixelAt(image, 2, 2)[0], 230);
    EXPECT_GT(test::pixelAt(image, 57, 1)[1], 230);
    EXPECT_GT(test::pixelAt(image, 1, 57)[2], 230);
    const auto mid = test::pixelAt(image, 20, 20);
    EXPECT_NEAR(mid[0], 85, 4);
    EXPECT_NEAR(mid[1], 85, 4);
    EXPECT_NEAR(mid[2], 85, 4);

    // Over a white image shader the colours multiply it; a mismatched colour list is refused.
    QImage white(4, 4, QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    QImage shaded = test::blankCanvasImage(64, 64);
    Canvas(shaded).drawMesh(mesh, BlendMode::srcOver, imagePaint(white, FilterQuality::low));
    EXPECT_LE(test::maxChannelDifference(shaded, image), 1);
    mesh.colors.pop_back();
    EXPECT_THROW(Canvas(shaded).drawMesh(mesh, BlendMode::srcOver, Paint{}), std::invalid_argument);
}

TEST(MeshTest, replaysUnderTheClipAndTransform) {
    const QImage texture = checkerboard(64, 8);
    const TriangleMesh mesh =
        grid(4, QRectF(0, 0, 64, 64), texture.size(), [](QPointF p) { return p + QPointF(p.y() * 0.2, 0); });
    const auto draw = [&](Canvas& canvas) {
        canvas.translate(20, 10);
        canvas.rotate(0.3);
        canvas.clipRect(QRectF(0, 0, 50, 70));
        canvas.drawMesh(mesh, BlendMode::srcOver, imagePaint(texture, FilterQuality::low));
    };
    QImage direct = test::blankCanvasImage(110, 110);
    {
        Canvas canvas(direct);
        draw(canvas);
    }
    PictureRecorder recorder;
    {
        Canvas recording(recorder);
        draw(recording);
    }
    QImage replayed = test::blankCanvasImage(110, 110);
    {
        Canvas canvas(replayed);
        recorder.endRecording().playback(canvas);
    }
    EXPECT_EQ(test::maxChannelDifference(direct, replayed), 0);
    EXPECT_EQ(test::pixelAt(direct, 2, 100)[3], 0);  // outside the rotated clip
}

}  // namespace
}  // namespace vd
