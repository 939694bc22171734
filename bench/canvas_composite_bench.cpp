// Compositing a 4096 x 4096 layer onto a 4096 x 4096 canvas with source-over and every
// separable blend mode, against a plain memcpy of the same bytes. Prints each mode's time,
// the memcpy time and their ratio (the goal is at most 3).
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Blends one fixed random layer onto a second random image in each mode of kModes and sets the
// time against copying the layer's 64 MiB. The list drives both stages: main registers a library
// benchmark for each entry and runs them, then goes through the list again with its own clock in
// nine rounds of copy and composite. The printed ratios and the final worst figure come from the
// second stage.
constexpr int kSide = 4096;

QImage randomImage(unsigned seed) {
    QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(seed);
    for (int y = 0; y < kSide; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const uchar a = uchar(random());
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = uchar(random() % (a + 1));
            row[x * 4 + 3] = a;
        }
    }
    return img;
}

const QImage& layerImage() {
    static const QImage image = randomImage(11);
    return image;
}

void plainMemcpy(benchmark::State& state) {
    const QImage& image = layerImage();
    std::vector<uchar> target(std::size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler assume that memory was read, so the copy's stores cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
}

void composite(benchmark::State& state) {
    // The mode arrives as the integer given to Arg in main, so this cast must mirror the int(mode)
    // there.
    const auto mode = vd::BlendMode(state.range(0));
    const QImage& image = layerImage();
    // Filled once, so each iteration blends over the result of the one before. The seed differs
    // from the layer's 11, which keeps the two images from being equal.
    QImage target = randomImage(5);
    vd::Paint paint;
    paint.blendMode = mode;
    for (auto _ : state) {
        vd::Canvas canvas(target);
        canvas.drawImage(image, QPointF(0, 0), paint);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(std::string(vd::blendModeName(mode)));
}

const std::vector<vd::BlendMode> kModes = {
    vd::BlendMode::srcOver,   vd::BlendMode::multiply,  vd::BlendMode::screen,     vd::BlendMode::overlay,
    vd::BlendMode::darken,    vd::BlendMode::lighten,   vd::BlendMode::colorDodge, vd::BlendMode::colorBurn,
    vd::BlendMode::hardLight, vd::BlendMode::softLight, vd::BlendMode::difference, vd::BlendMode::exclusion,
};

}  // namespace

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("memcpy", plainMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    // The names are built at run time, so registration happens here, before
    // RunSpecifiedBenchmarks. The temporary string behind c_str() lives until the end of the
    // statement, and the library keeps its own copy.
    for (const vd::BlendMode mode : kModes)
        benchmark::RegisterBenchmark(("composite/" + std::string(vd::blendModeName(mode))).c_str(), composite)
            ->Arg(int(mode))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The ratios, from memcpy and composite run in alternating pairs so that both see the
    // same load on a shared machine; the median pair decides.
    const QImage& image = layerImage();
    QImage target = randomImage(5);
    std::vector<uchar> copy(std::size_t(image.sizeInBytes()));
    double worst = 0;
    for (const vd::BlendMode mode : kModes) {
        vd::Paint paint;
        paint.blendMode = mode;
        std::vector<double> copies, composites, ratios;
        for (int round = 0; round < 9; ++round) {
            const double c = millisecondsOf([&] {
                std::memcpy(copy.data(), image.constBits(), copy.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            });
            const double b = millisecondsOf([&] {
                // Destroyed at the end of the lambda, so the canvas's destructor falls inside the
                // measured time.
                vd::Canvas canvas(target);
                canvas.drawImage(image, QPointF(0, 0), paint);
            });
            copies.push_back(c);
            composites.push_back(b);
            ratios.push_back(b / c);
        }
        // The lists are sorted separately, so the printed ratio is the median of the per-round
        // ratios, not the quotient of the two printed times. With three rounds of copy 4, 5, 10
        // and composite 10, 20, 15, the median times 5 and 15 would give 3, while the ratios 2.5,
        // 4 and 1.5 have the median 2.5.
        std::sort(copies.begin(), copies.end());
        std::sort(composites.begin(), composites.end());
        std::sort(ratios.begin(), ratios.end());
        worst = std::max(worst, ratios[4]);
        std::printf("composite 4096x4096 %s on %d threads (median of 9 pairs): %.1f ms, memcpy %.1f ms, ratio %.2f\n",
                    std::string(vd::blendModeName(mode)).c_str(), vd::WorkerPool::shared().workerCount() + 1,
                    composites[4], copies[4], ratios[4]);
    }
    std::printf("composite 4096x4096 worst of source-over and the separable modes against memcpy: ratio %.2f\n", worst);
    benchmark::Shutdown();
    return 0;
}
