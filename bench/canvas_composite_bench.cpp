// Compositing a 4096 x 4096 layer onto a 4096 x 4096 canvas with source-over and every
// separable blend mode, against a plain memcpy of the same bytes. Prints each mode's time,
// the memcpy time and their ratio (the goal is at most 3).
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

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
        benchmark::ClobberMemory();
    }
}

void composite(benchmark::State& state) {
    const auto mode = vd::BlendMode(state.range(0));
    const QImage& image = layerImage();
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

class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("memcpy", plainMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    for (const vd::BlendMode mode : kModes)
        benchmark::RegisterBenchmark(("composite/" + std::string(vd::blendModeName(mode))).c_str(), composite)
            ->Arg(int(mode))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto copy = reporter.times.find("memcpy/min_time:1.000/real_time");
    if (copy != reporter.times.end()) {
        double worst = 0;
        for (const vd::BlendMode mode : kModes) {
            const std::string name = "composite/" + std::string(vd::blendModeName(mode));
            const auto it = reporter.times.find(name + "/" + std::to_string(int(mode)) + "/min_time:1.000/real_time");
            if (it == reporter.times.end()) continue;
            worst = std::max(worst, it->second / copy->second);
            std::printf("composite 4096x4096 %s on %d threads: %.1f ms, memcpy %.1f ms, ratio %.2f\n",
                        std::string(vd::blendModeName(mode)).c_str(), vd::WorkerPool::shared().workerCount() + 1,
                        it->second, copy->second, it->second / copy->second);
        }
        std::printf("composite 4096x4096 worst separable mode against memcpy: ratio %.2f\n", worst);
    }
    benchmark::Shutdown();
    return 0;
}
