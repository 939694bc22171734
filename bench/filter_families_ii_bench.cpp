// The blur family on a 4096 x 4096 picture: Median r 10 against cv::medianBlur (21), Box Blur
// r 20 against cv::blur (41 x 41), Gaussian Blur at sigma 2 and 20 against cv::GaussianBlur with
// replicated borders, OpenCV on the same number of threads; Smart Blur and the Blur Gallery's lens
// pass are reported. Each goal prints one line with both figures and their ratio.
#include "support/recording_reporter.h"
#include "support/wait_task.h"

#include "framework/async/task.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/blur/box_blur.h"
#include "engine/filters/blur/median_filter.h"
#include "engine/filters/blur/smart_blur.h"
#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/model/filter_run_context.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <random>

namespace {

// At four bytes a pixel, one picture takes 4096 * 4096 * 4 = 67,108,864 bytes, so source and
// result are 64 MiB each.
constexpr int kSide = 4096;

// The static is filled on the first call, and later calls return the same picture. The fixed seed
// gives the same bytes on every run, so figures from two runs compare the same input.
const QImage& sourceImage() {
    static const QImage image = [] {
        QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(11);
        for (int y = 0; y < kSide; ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < kSide * 4; ++x) row[x] = uchar(random());
            // In a premultiplied format no colour byte may exceed its alpha. Overwriting each
            // fourth byte with 255 makes every random colour valid and every pixel opaque.
            for (int x = 0; x < kSide; ++x) row[x * 4 + 3] = 255;
        }
        return img;
    }();
    return image;
}

using vd::bench::wait;

// The worker count of the shared pool serves twice: as OpenCV's thread limit, and as the thread
// figure in the goal lines.
int threads() { return vd::WorkerPool::shared().workerCount(); }

// The matrix is only a header over the static picture's pixels: nothing is copied, and the picture
// outlives every header. The const_cast is there because cv::Mat takes a mutable pointer, so
// callers must pass this matrix as a source, never as a destination.
cv::Mat sourceMat() {
    const QImage& image = sourceImage();
    return cv::Mat(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
}

void ourMedian(benchmark::State& state) {
    // The result is a temporary that lives to the end of the statement, so the pointer is still
    // valid inside DoNotOptimize and letting go of the result is part of each timed run.
    for (auto _ : state) benchmark::DoNotOptimize(wait(vd::medianFilter(sourceImage(), 10, vd::FilterRunContext::never())).constBits());
}

void openCvMedian(benchmark::State& state) {
    cv::setNumThreads(threads());
    // Declared outside the loop, the destination is allocated in the first run and reused
    // afterwards, because its size and type don't change.
    cv::Mat dst;
    for (auto _ : state) {
        // OpenCV takes the full window width, which must be odd: radius 10 gives 2 * 10 + 1 = 21.
        cv::medianBlur(sourceMat(), dst, 21);
        benchmark::DoNotOptimize(dst.data);
    }
}

void ourBox(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(vd::boxBlur(sourceImage(), 20, vd::FilterRunContext::never())).constBits());
}

void openCvBox(benchmark::State& state) {
    cv::setNumThreads(threads());
    cv::Mat dst;
    for (auto _ : state) {
        // Radius 20 gives a window of 2 * 20 + 1 = 41, and the anchor (-1, -1) means its centre.
        cv::blur(sourceMat(), dst, cv::Size(41, 41), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
}

void ourGaussian(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(vd::FilterEngine::gaussianBlur(sourceImage(), double(state.range(0)))).constBits());
}

void openCvGaussian(benchmark::State& state) {
    cv::setNumThreads(threads());
    cv::Mat dst;
    // The benchmark's argument is the sigma itself, 2 or 20, as in ourGaussian.
    const double sigma = double(state.range(0));
    for (auto _ : state) {
        // A size of (0, 0) lets OpenCV derive the kernel size from sigma.
        cv::GaussianBlur(sourceMat(), dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
}

void ourSmartBlur(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(vd::smartBlur(sourceImage(), vd::SmartBlurMode::normal, vd::SmartBlurQuality::medium,
                                                    vd::FilterRunContext::never(), 3, 25))
                                     .constBits());
}

void ourLensPass(benchmark::State& state) {
    vd::LensPinGeometry iris;
    // The iris sits at (2048, 2048) with both radii 1024, so it is a circle half as wide as the
    // picture.
    iris.center = QPointF(kSide / 2.0, kSide / 2.0);
    iris.axis = QPointF(1, 0);
    iris.radiusU = iris.radiusV = kSide / 4.0;
    iris.feather = 0.5;
    iris.maxBlur = 30;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            wait(vd::galleryLensPass(sourceImage(), {}, iris, vd::FilterRunContext::never(), 32, 0, 0)).constBits());
}

// Wall time is needed because the filter's work can run on threads other than the one that waits.
// UseRealTime and MinTime also add the suffix to the benchmark's name that timeOf looks up, so
// changing either here means changing it there.
BENCHMARK(ourMedian)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(openCvMedian)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(ourBox)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(openCvBox)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
// Each Arg registers a run of its own, named with "/2" or "/20". Both Gaussian benchmarks need the
// same arguments for main to pair them.
BENCHMARK(ourGaussian)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(openCvGaussian)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(ourSmartBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(ourLensPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// Looks a time up by the full name the benchmark library builds: "ourGaussian/20" becomes
// "ourGaussian/20/min_time:1.000/real_time". A benchmark that didn't run, for instance because a
// command-line filter left it out, gives 0.
double timeOf(const vd::RecordingReporter& reporter, const std::string& name) {
    const auto found = reporter.times.find(name + "/min_time:1.000/real_time");
    return found == reporter.times.end() ? 0 : found->second;
}

void printGoal(const char* what, double ours, double theirs) {
    std::printf("%s 4096x4096 on %d threads (goal <= 1.0): ours %.1f ms, OpenCV %.1f ms, ratio %.2f\n", what, threads(),
                ours, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable has to be
    // set before that; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    benchmark::Initialize(&argc, argv);
    // Made before timing starts, so that no benchmark's first run pays for it.
    sourceImage();
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printGoal("median r 10 (cv::medianBlur 21)", timeOf(reporter, "ourMedian"), timeOf(reporter, "openCvMedian"));
    printGoal("box blur r 20 (cv::blur 41x41)", timeOf(reporter, "ourBox"), timeOf(reporter, "openCvBox"));
    // These sigmas repeat the Arg values of the two Gaussian benchmarks, since the argument is
    // part of the name looked up.
    for (const int sigma : {2, 20}) {
        const std::string arg = "/" + std::to_string(sigma);
        const std::string what = "gaussian blur sigma " + std::to_string(sigma) + " (cv::GaussianBlur replicate)";
        printGoal(what.c_str(), timeOf(reporter, "ourGaussian" + arg), timeOf(reporter, "openCvGaussian" + arg));
    }
    std::printf("smart blur r 3 4096x4096: %.1f ms (reported)\n", timeOf(reporter, "ourSmartBlur"));
    std::printf("blur gallery lens pass, 32 taps, blur 30, 4096x4096: %.1f ms (reported)\n", timeOf(reporter, "ourLensPass"));
    benchmark::Shutdown();
    return 0;
}
