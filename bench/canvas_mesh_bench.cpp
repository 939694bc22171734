// A 64 x 64-cell textured mesh over a 2048 x 2048 texture against drawImageRect of the same
// image at the same size, both with medium filter quality. Measured in alternating pairs so
// that both see the same load; prints the median times and their ratio (the goal is at most 2).
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Draws the same opaque texture at its own size in two ways, once through a triangle grid with an
// image shader and once as a plain image rectangle, and compares the times. Texture, mesh and
// paints are built once before the rounds, so setting them up is not measured. main keeps its own
// clock and takes just DoNotOptimize from the benchmark library.
constexpr int kSide = 2048;
constexpr int kCells = 64;

QImage texture() {
    QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(9);
    for (int y = 0; y < kSide; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < kSide; ++x) {
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = uchar(random());
            // Full alpha makes any colour bytes valid in the premultiplied format, so the random
            // values need no limit.
            row[x * 4 + 3] = 255;
        }
    }
    return img;
}

vd::TriangleMesh gridMesh() {
    vd::TriangleMesh mesh;
    const double step = double(kSide) / kCells;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // Texture coordinates equal positions, in steps of 2048 / 64 = 32 up to 2048, so the
            // grid neither scales nor shifts the texture.
            mesh.positions.push_back(QPointF(i * step, j * step));
            mesh.texCoords.push_back(QPointF(i * step, j * step));
        }
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // A row holds 65 vertices, one more than its cells, which is why the stride is kCells
            // + 1. For i = 2, j = 1 the corners are 67, 68, 133 and 132, giving the triangles 67,
            // 68, 133 and 67, 133, 132, which share a diagonal.
            const auto at = [&](int di, int dj) { return std::uint32_t((j + dj) * (kCells + 1) + i + di); };
            mesh.indices.insert(mesh.indices.end(), {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)});
        }
    return mesh;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage image = texture();
    const vd::TriangleMesh mesh = gridMesh();
    vd::Paint meshPaint;
    meshPaint.shader =
        vd::Shader::image(image, vd::TileMode::clamp, vd::TileMode::clamp, {}, vd::FilterQuality::medium);
    vd::Paint imagePaint;
    imagePaint.filterQuality = vd::FilterQuality::medium;
    QImage target(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    std::vector<double> meshes, images, ratios;
    for (int round = 0; round < 15; ++round) {
        // Cleared before each draw and outside the clock, so both draws start from the same
        // transparent target.
        target.fill(Qt::transparent);
        const double m = millisecondsOf([&] {
            vd::Canvas canvas(target);
            canvas.drawMesh(mesh, vd::BlendMode::srcOver, meshPaint);
        });
        target.fill(Qt::transparent);
        const double i = millisecondsOf([&] {
            vd::Canvas canvas(target);
            canvas.drawImageRect(image, QRectF(image.rect()), QRectF(0, 0, kSide, kSide), imagePaint);
        });
        benchmark::DoNotOptimize(target.constBits());
        meshes.push_back(m);
        images.push_back(i);
        ratios.push_back(m / i);
    }
    std::sort(meshes.begin(), meshes.end());
    std::sort(images.begin(), images.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf(
        "mesh 64x64 cells over 2048x2048 against drawImageRect on %d threads (median of 15 pairs): mesh %.1f "
        "ms, drawImageRect %.1f ms, ratio %.2f\n",
        vd::WorkerPool::shared().workerCount() + 1, meshes[7], images[7], ratios[7]);
    return 0;
}
