// Gaussian blur of a 4096 x 4096 RGBA image with sigma 20: the canvas kernel against
// OpenCV's cv::GaussianBlur on the same number of threads, and the whole draw of the image
// through a blur filter against the kernel alone. Prints the times and both ratios.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/gaussian_blur.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

// Times the same blur in two stages that share one random source image. First the library's
// registered benchmarks run, and a recording reporter keeps their times by name so that main can
// look them up and print the canvas kernel against OpenCV. Then main times drawImage and the bare
// kernel with its own clock for nine rounds and prints the medians.
constexpr int kSide = 4096;
constexpr double kSigma = 20;

// Built on the first call and kept for the whole run, so its cost stays outside the timed loops
// and openCv can point into its pixels. The fixed seed gives the same pixels on each run.
const QImage& sourceImage() {
    static const QImage image = [] {
        QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(7);
        for (int y = 0; y < kSide; ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < kSide; ++x) {
                const uchar a = uchar(random());
                // Premultiplied colour may not exceed its alpha: the remainder by a + 1 keeps it
                // in 0..a, so alpha 100 gives 0 to 100 and alpha 0 gives 0.
                for (int c = 0; c < 3; ++c) row[x * 4 + c] = uchar(random() % (a + 1));
                row[x * 4 + 3] = a;
            }
        }
        return img;
    }();
    return image;
}

int threadCount() {
    // One is added to the worker count, so 7 workers are reported as 8 threads.
    return vd::WorkerPool::shared().workerCount() + 1;
}

void canvasKernel(benchmark::State& state) {
    const QImage& image = sourceImage();
    for (auto _ : state) {
        auto result = vd::kernels::gaussianBlur(image, kSigma, kSigma, vd::TileMode::clamp);
        benchmark::DoNotOptimize(result.image.constBits());
    }
    state.counters["threads"] = threadCount();
}

void canvasDrawImageWithBlur(benchmark::State& state) {
    const QImage& image = sourceImage();
    QImage target(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    vd::Paint paint;
    paint.imageFilter = vd::ImageFilter::blur(kSigma, kSigma, vd::TileMode::clamp);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        vd::Canvas canvas(target);
        canvas.drawImage(image, QPointF(0, 0), paint);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void openCv(benchmark::State& state) {
    const QImage& image = sourceImage();
    cv::setNumThreads(threadCount());
    // Wraps the image's memory without copying, so the image must outlive src. The constructor
    // takes a mutable pointer, hence the cast; src is only read.
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
    cv::Mat dst;
    for (auto _ : state) {
        // The empty size makes OpenCV derive the kernel size from sigma. BORDER_REPLICATE repeats
        // the edge pixels, the counterpart of TileMode::clamp in the canvas runs.
        cv::GaussianBlur(src, dst, cv::Size(0, 0), kSigma, kSigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
    state.counters["threads"] = cv::getNumThreads();
}

BENCHMARK(canvasKernel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(openCv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(canvasDrawImageWithBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, since Qt picks its platform plugin while
    // constructing it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys are names the library composes from the function and its settings: MinTime(2) adds
    // min_time:2.000 and UseRealTime adds real_time. Changing a registration above means changing
    // its key here, or the lookup misses.
    const auto ours = reporter.times.find("canvasKernel/min_time:2.000/real_time");
    const auto theirs = reporter.times.find("openCv/min_time:2.000/real_time");
    const auto drawn = reporter.times.find("canvasDrawImageWithBlur/min_time:2.000/real_time");
    if (ours != reporter.times.end() && theirs != reporter.times.end())
        std::printf("blur 4096x4096 sigma 20 on %d threads: canvas %.1f ms, OpenCV %.1f ms, ratio %.2f\n",
                    threadCount(), ours->second, theirs->second, ours->second / theirs->second);
    (void)drawn;
    // The draw against its kernel, measured in alternating pairs so that both see the same
    // load on a shared machine; the median pair decides.
    {
        const QImage& image = sourceImage();
        QImage target(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        vd::Paint paint;
        paint.imageFilter = vd::ImageFilter::blur(kSigma, kSigma, vd::TileMode::clamp);
        std::vector<double> draws, kernels, ratios;
        for (int round = 0; round < 9; ++round) {
            target.fill(Qt::transparent);
            auto start = std::chrono::steady_clock::now();
            {
                // The inner scope destroys the canvas before the clock is read, so work done in
                // its destructor counts towards the draw.
                vd::Canvas canvas(target);
                canvas.drawImage(image, QPointF(0, 0), paint);
            }
            const double draw =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            auto blurred = vd::kernels::gaussianBlur(image, kSigma, kSigma, vd::TileMode::clamp);
            benchmark::DoNotOptimize(blurred.image.constBits());
            const double kernel =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            draws.push_back(draw);
            kernels.push_back(kernel);
            ratios.push_back(draw / kernel);
        }
        std::sort(ratios.begin(), ratios.end());
        std::sort(draws.begin(), draws.end());
        std::sort(kernels.begin(), kernels.end());
        std::printf(
            "drawImage with blur 4096x4096 sigma 20 against its kernel (median of 9 pairs): draw %.1f ms, "
            "kernel %.1f ms, ratio %.2f\n",
            draws[4], kernels[4], ratios[4]);
    }
    benchmark::Shutdown();
    return 0;
}
