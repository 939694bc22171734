// The filter engine on a 4096 x 4096 picture: the band runner from one worker to all of them,
// square Minimum and Maximum at radius 3 and 50 against cv::erode / cv::dilate, and RGB to HSB
// against cv::cvtColor RGB to HSV_FULL (its goal from alternating pairs), OpenCV on the same
// number of threads. Each goal prints one line with both figures and their ratio.
#include "support/paired_timing.h"
#include "support/recording_reporter.h"
#include "support/wait_task.h"

#include "engine/filters/engine/band_plan.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/other/hsb_hsl.h"
#include "engine/filters/other/min_max.h"
#include "framework/async/task.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kSide = 4096;

const QImage& sourceImage() {
    static const QImage image = [] {
        QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(11);
        for (int y = 0; y < kSide; ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < kSide * 4; ++x) row[x] = uchar(random());
            for (int x = 0; x < kSide; ++x) row[x * 4 + 3] = 255;
        }
        return img;
    }();
    return image;
}

using vd::bench::wait;

int processors() {
    return vd::bandRunnerProcessors();
}
// The bands that run at once for our kernels (one processor is left to the caller), so OpenCV
// gets as many threads as they do.
int threads() {
    return vd::planBands(kSide, 32, processors()).workers;
}

// The HSB band kernel through the runner, planned for the given processors.
void bandRunner(benchmark::State& state, int planned) {
    const QImage& image = sourceImage();
    const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    const vd::BandWriter writer = [](const vd::BandSlice& slice, std::uint8_t* into) {
        vd::hsbHslBand(slice, into, vd::HsbHslMode::rgb, vd::HsbHslMode::hsb);
    };
    for (auto _ : state) {
        auto out = wait(vd::runInBands(kSide, {}, 0, pixels, kSide, writer, {32, planned}));
        benchmark::DoNotOptimize(out->constData());
    }
}

void bandRunnerOneWorker(benchmark::State& state) {
    bandRunner(state, 2);
}
void bandRunnerAllWorkers(benchmark::State& state) {
    bandRunner(state, processors());
}

void ourMinMax(benchmark::State& state) {
    const auto op = state.range(1) ? vd::MinMaxOp::max : vd::MinMaxOp::min;
    for (auto _ : state) {
        QImage out = wait(vd::minMax(sourceImage(), op, false, vd::FilterRunContext::never(), double(state.range(0))));
        benchmark::DoNotOptimize(out.constBits());
    }
}

void openCvMorphology(benchmark::State& state) {
    cv::setNumThreads(threads());
    const QImage& image = sourceImage();
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
    const int r = int(state.range(0));
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * r + 1, 2 * r + 1));
    cv::Mat dst;
    for (auto _ : state) {
        if (state.range(1))
            cv::dilate(src, dst, element);
        else
            cv::erode(src, dst, element);
        benchmark::DoNotOptimize(dst.data);
    }
}

void ourHsb(benchmark::State& state) {
    for (auto _ : state) {
        QImage out =
            wait(vd::hsbHsl(sourceImage(), vd::HsbHslMode::rgb, vd::HsbHslMode::hsb, vd::FilterRunContext::never()));
        benchmark::DoNotOptimize(out.constBits());
    }
}

void openCvHsv(benchmark::State& state) {
    cv::setNumThreads(threads());
    const QImage& image = sourceImage();
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
    cv::Mat dst;
    for (auto _ : state) {
        cv::cvtColor(src, dst, cv::COLOR_RGB2HSV_FULL);
        benchmark::DoNotOptimize(dst.data);
    }
}

BENCHMARK(bandRunnerOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(bandRunnerAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
// Radius 3 and 50, minimum and maximum.
void morphologyRuns(benchmark::internal::Benchmark* runs) {
    runs->Args({3, 0})->Args({3, 1})->Args({50, 0})->Args({50, 1});
    runs->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
}

BENCHMARK(ourMinMax)->Apply(morphologyRuns);
BENCHMARK(openCvMorphology)->Apply(morphologyRuns);
BENCHMARK(ourHsb)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(openCvHsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// RGB to HSB in alternating pairs, so that both sides see the same load on a shared machine;
// each side warmed up once first (OpenCV keeps its destination matrix).
void hsbPairs() {
    constexpr int kPairs = 15;
    cv::setNumThreads(threads());
    const QImage& image = sourceImage();
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
    cv::Mat dst;
    const auto ours = [&] {
        const QImage out =
            wait(vd::hsbHsl(image, vd::HsbHslMode::rgb, vd::HsbHslMode::hsb, vd::FilterRunContext::never()));
        benchmark::DoNotOptimize(out.constBits());
    };
    const auto theirs = [&] {
        cv::cvtColor(src, dst, cv::COLOR_RGB2HSV_FULL);
        benchmark::DoNotOptimize(dst.data);
    };
    ours();
    theirs();
    const vd::bench::Pair pair = vd::bench::timePair(ours, theirs, kPairs);
    std::printf(
        "RGB to HSB 4096x4096 on %d threads, %d pairs (goal <= 1.0): ours %.1f ms, OpenCV HSV_FULL %.1f ms, "
        "ratio %.2f\n",
        threads(), kPairs, pair.ours, pair.theirs, pair.ratio);
}

double timeOf(const vd::RecordingReporter& reporter, const std::string& name) {
    const auto found = reporter.times.find(name + "/min_time:1.000/real_time");
    return found == reporter.times.end() ? 0 : found->second;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made before any figure: the first benchmark run alone would otherwise time its making.
    sourceImage();
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = timeOf(reporter, "bandRunnerOneWorker"), all = timeOf(reporter, "bandRunnerAllWorkers");
    const int workers = threads();
    std::printf(
        "band runner 4096x4096 (goal speed-up >= %.1f): 1 worker %.1f ms, %d workers %.1f ms, speed-up %.2f, "
        "ratio %.2f\n",
        0.7 * workers, one, workers, all, one / all, (one / all) / (0.7 * workers));
    for (const int radius : {3, 50})
        for (const int isMax : {0, 1}) {
            const std::string args = "/" + std::to_string(radius) + "/" + std::to_string(isMax);
            const double ours = timeOf(reporter, "ourMinMax" + args),
                         theirs = timeOf(reporter, "openCvMorphology" + args);
            std::printf(
                "square %s r %d 4096x4096 on %d threads (goal <= 1.0): ours %.1f ms, OpenCV %.1f ms, ratio %.2f\n",
                isMax ? "maximum" : "minimum", radius, threads(), ours, theirs, ours / theirs);
        }
    hsbPairs();
    benchmark::Shutdown();
    return 0;
}
