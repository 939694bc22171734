// Deformation goals, each measured in alternating pairs so both sides see the same load, with
// the same threads on both sides; prints the medians and their ratio (each goal: at most 1.0).
//  - a 2048² raster drawn through a 24 x 24 warp grid against cv::remap of the same mapping;
//  - Delaunay of 50,000 points against libqhull;
//  - a warm puppet drag on about 5,000 vertices against a 16 ms frame;
//  - the calling thread's share of the first solve after a pin change against making the solver
//    system in place, as the solution cache did before it made systems on the worker pool.
#include "support/paired_timing.h"

#include "core/geometry/grid_mesh.h"
#include "engine/deform/textured_mesh_draw.h"
#include "engine/puppet/arap/arap_solver.h"
#include "engine/puppet/puppet_delaunay.h"
#include "engine/puppet/puppet_mesh.h"
#include "engine/puppet/puppet_solution_cache.h"
#include "engine/warp/renderer/warp_renderer.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "layers/base/puppet_spec.h"
#include "layers/warp/warp_geometry.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 2048;
constexpr int kPairs = 9;

using vd::bench::median;
using vd::bench::millisecondsOf;

QImage noise() {
    QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(3);
    for (int y = 0; y < kSide; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < kSide * 4; ++x) row[x] = (x % 4 == 3) ? 255 : uchar(random() & 0xFF);
    }
    return img;
}

// remap reads one bilinear sample per destination pixel from a per-pixel map; the map here is the
// warp's own mapping at every pixel, so both sides make one bilinear lookup per pixel of 2048².
void warpBench(int threads) {
    const QImage raster = noise();
    vd::WarpSpec spec;
    spec.style = vd::WarpStyle::flag;
    spec.bend = 0.3;
    const QRectF rect(0, 0, kSide, kSide);
    const vd::WarpMesh mesh = vd::WarpRenderer::meshFor(rect, spec);
    const std::vector<float> tex = vd::restPositionsAt(rect, mesh.us, mesh.vs);
    const std::vector<std::uint16_t>& indices = vd::gridTriangleIndices(int(mesh.us.size()), int(mesh.vs.size()));

    cv::Mat mapX(kSide, kSide, CV_32FC1), mapY(kSide, kSide, CV_32FC1);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const QPointF p = vd::warpPoint(spec, double(x) / (kSide - 1), double(y) / (kSide - 1));
            mapX.at<float>(y, x) = float(p.x() * (kSide - 1));
            mapY.at<float>(y, x) = float(p.y() * (kSide - 1));
        }
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<uchar*>(raster.constBits()),
                      std::size_t(raster.bytesPerLine()));
    cv::Mat dst(kSide, kSide, CV_8UC4);
    QImage target(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    cv::setNumThreads(threads);
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < kPairs; ++i) {
        target.fill(Qt::transparent);
        const double a = millisecondsOf([&] {
            vd::Canvas canvas(target);
            vd::drawTexturedMesh(canvas, raster, mesh.positions, tex, indices);
        });
        const double b = millisecondsOf([&] { cv::remap(src, dst, mapX, mapY, cv::INTER_LINEAR); });
        benchmark::DoNotOptimize(target.constBits());
        benchmark::DoNotOptimize(dst.data);
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf(
        "2048² raster through a 24x24 warp against cv::remap on %d threads: mesh %.1f ms, remap %.1f ms, "
        "ratio %.2f\n",
        threads, median(ours), median(theirs), median(ratios));
}

double qhullDelaunay(std::vector<double> points) {
    qhT context;
    qhT* qh = &context;
    QHULL_LIB_CHECK
    qh_zero(qh, stderr);
    char flags[] = "qhull d Qt Qbb Qz";
    const auto t0 = std::chrono::steady_clock::now();
    const int failed = qh_new_qhull(qh, 2, int(points.size() / 2), points.data(), False, flags, nullptr, stderr);
    int facets = 0;
    if (!failed) {
        facetT* facet;
        FORALLfacets if (!facet->upperdelaunay)++ facets;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(facets);
    qh_freeqhull(qh, !qh_ALL);
    int curlong, totlong;
    qh_memfreeshort(qh, &curlong, &totlong);
    return ms;
}

void delaunayBench() {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    std::vector<double> points;
    for (int i = 0; i < 50000; ++i) points.insert(points.end(), {coordinate(random), coordinate(random)});
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < kPairs; ++i) {
        const double a = millisecondsOf([&] { benchmark::DoNotOptimize(vd::delaunay(points, 1e-6)); });
        const double b = qhullDelaunay(points);
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("Delaunay of 50,000 points against libqhull on 1 thread: ours %.1f ms, qhull %.1f ms, ratio %.2f\n",
                median(ours), median(theirs), median(ratios));
}

void puppetBench() {
    const std::vector<std::vector<QPointF>> square{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}};
    const auto mesh = vd::buildPuppetMesh(QRectF(0, 0, 1000, 1000), square, {{200, 200}, {800, 800}}, 64);
    if (!mesh) return;
    const int a = mesh->nearestVertex({200, 200}), b = mesh->nearestVertex({800, 800});
    const auto system = vd::buildArapSystem(mesh->positions, mesh->indices, {a, b});
    std::vector<float> warm = vd::solveArap(*system, {{a, 200, 200}, {b, 820, 790}}, vd::PuppetMode::rigid).positions;
    std::vector<double> frames;
    int iterations = 0;
    for (int i = 0; i < kPairs; ++i) {
        // One drag step of 2 units from the last solution, as a pointer move does.
        frames.push_back(millisecondsOf([&] {
            vd::ArapSolution solution =
                vd::solveArap(*system, {{a, 200, 200}, {b, 820.0 + 2 * (i + 1), 790}}, vd::PuppetMode::rigid, &warm);
            iterations = solution.iterations;
            warm = std::move(solution.positions);
        }));
    }
    std::printf(
        "warm puppet drag on %zu vertices (%d iterations, factors %.1f MB) against a 16 ms frame on 1 thread: "
        "solve %.1f ms, frame 16.0 ms, ratio %.2f\n",
        mesh->vertexCount(), iterations, double(system->factorBytes()) / 1e6, median(frames), median(frames) / 16.0);
}

// A two-pin puppet of the bench's square whose second pin rests a little lower each time: a new
// pin layout (a new cache key) on the same two mesh vertices.
vd::PuppetSpec movedLayout(int i) {
    vd::PuppetSpec spec;
    spec.contours = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    vd::PuppetPin left, right;
    left.rest = left.position = QPointF(0.2, 0.2);
    right.rest = QPointF(0.8, 0.8 + 1e-4 * (i + 1));
    right.position = QPointF(0.82, 0.79);
    spec.pins = {left, right};
    return spec;
}

void firstSolveBench() {
    const std::vector<std::vector<QPointF>> square{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}};
    const auto mesh = vd::buildPuppetMesh(QRectF(0, 0, 1000, 1000), square, {{200, 200}, {800, 800}}, 64);
    if (!mesh) return;
    const int a = mesh->nearestVertex({200, 200}), b = mesh->nearestVertex({800, 800});
    vd::PuppetSolutionCache& cache = vd::PuppetSolutionCache::instance();
    const vd::PuppetSolutionCache::WarpFunction noWarp = [](const std::vector<float>& positions) { return positions; };
    const QRectF bounds(0, 0, 1000, 1000);
    std::vector<double> calling, inPlace;
    for (int i = 0; i < kPairs; ++i) {
        const vd::PuppetSpec spec = movedLayout(i);
        calling.push_back(millisecondsOf(
            [&] { benchmark::DoNotOptimize(cache.positionsFor(noWarp, bounds, "bench", *mesh, spec, nullptr)); }));
        bool landed = false;
        vd::Task<void> waiting = [](vd::Task<void> solvable, bool& done) -> vd::Task<void> {
            co_await std::move(solvable);
            done = true;
        }(cache.whenSolvable(noWarp, bounds, "bench", *mesh, spec, nullptr), landed);
        QEventLoop loop;
        while (!landed) loop.processEvents(QEventLoop::WaitForMoreEvents);
        inPlace.push_back(millisecondsOf([&] {
            benchmark::DoNotOptimize(vd::buildArapSystem(mesh->positions, mesh->indices, {a, b}));
        }));
    }
    std::printf(
        "first puppet solve after a pin change on %zu vertices, the calling thread's time against making the "
        "system in place: cache %.2f ms, in place %.1f ms, ratio %.3f\n",
        mesh->vertexCount(), median(calling), median(inPlace), median(calling) / median(inPlace));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // "puppet" runs only the single-threaded puppet rows, beside other work on a shared machine;
    // "warp" only the warp row, as often as the number after it says (once without).
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf("warp"); at >= 0) {
        const int times = at + 1 < arguments.size() ? std::max(1, arguments[at + 1].toInt()) : 1;
        for (int i = 0; i < times; ++i) warpBench(vd::WorkerPool::shared().workerCount() + 1);
        return 0;
    }
    if (!arguments.contains("puppet")) {
        warpBench(vd::WorkerPool::shared().workerCount() + 1);
        delaunayBench();
    }
    puppetBench();
    firstSolveBench();
    return 0;
}
