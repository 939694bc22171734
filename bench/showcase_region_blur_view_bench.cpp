// The region blur the viewport lays over each new live frame: a 1600 x 900 frame (a 1080p screen's
// viewport at twice the pixels) blurred at the largest strength, against the 33 ms a frame has at
// the viewport's 30 frames a second.
#include "support/recording_reporter.h"

#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <random>

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30;

const QImage& liveFrame() {
    static const QImage image = [] {
        QImage img(1600, 900, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(11);
        for (int y = 0; y < img.height(); ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < img.width() * 4; ++x) row[x] = (x % 4 == 3) ? 255 : uchar(random());
        }
        return img;
    }();
    return image;
}

void regionBlur(benchmark::State& state) {
    const vd::ShowcaseBlurKey key{0.5, 0.5, 0.35, 0.5, 0.05};
    for (auto _ : state) {
        QImage blurred = vd::showcaseRegionBlurImage(liveFrame(), key);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}

BENCHMARK(regionBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto blur = reporter.times.find("regionBlur/min_time:2.000/real_time");
    if (blur != reporter.times.end())
        std::printf(
            "live region blur 1600x900 at strength 0.05 against one live frame: %.1f ms vs %.1f ms, ratio %.2f\n",
            blur->second, kFrameBudgetMs, blur->second / kFrameBudgetMs);
    return 0;
}
