// The mask refinement kernels on 4096 x 4096 planes against OpenCV on the same number of
// threads: grow and shrink at radius 3 and 50 against cv::dilate / cv::erode with the same
// rectangle, the feathering Gaussian at sigma 2 and 20 against cv::GaussianBlur, and the
// squared distance transform against cv::distanceTransform. Prints one goal line per pair.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "engine/mask/mask_refine_service.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the mask kernels and their OpenCV counterparts on one shared test plane, then prints both
// times and their ratio for each pair. The benchmark functions read the plane through plane() or,
// for OpenCV, through planeMat(), which borrows the same bytes, so both sides of a pair get equal
// input. Results travel by name: the registrations fix the name under which the reporter holds
// each time, and printGoal looks up two such names after the run.
constexpr int kSide = 4096;

// Counts the calling thread beside the pool's workers. main hands this same number to OpenCV,
// which keeps the ratios like for like.
int threadCount() { return vd::WorkerPool::shared().workerCount() + 1; }

// Soft-edged discs of many sizes on a dark plane: every kernel meets edges, solid areas and
// anti-aliased ramps.
const QByteArray& plane() {
    // Built once, on the first call, then shared by the benchmarks, so none of them may write to
    // it.
    static const QByteArray bytes = [] {
        cv::Mat mask(kSide, kSide, CV_8UC1, cv::Scalar(0));
        // The fixed seed makes repeated runs of one build draw the same discs.
        std::mt19937 random(11);
        for (int i = 0; i < 400; ++i) {
            const cv::Point centre(int(random() % kSide), int(random() % kSide));
            cv::circle(mask, centre, int(8 + random() % 300), cv::Scalar(255), cv::FILLED, cv::LINE_AA);
        }
        // A freshly created Mat holds its rows without gaps, so total() bytes from data cover the
        // plane. QByteArray copies them before the Mat is freed.
        return QByteArray(reinterpret_cast<const char*>(mask.data), qsizetype(mask.total()));
    }();
    return bytes;
}

cv::Mat planeMat() {
    // The Mat borrows the bytes and does not own them. The constructor wants a non-const pointer,
    // hence the cast; callers may use the result as input only.
    return cv::Mat(kSide, kSide, CV_8UC1, const_cast<char*>(plane().constData()));
}

void growShrink(benchmark::State& state) {
    const int radius = int(state.range(0));
    const bool expand = state.range(1) != 0;
    for (auto _ : state) {
        QByteArray out = vd::expandContractMask(plane(), kSide, kSide, radius, expand);
        benchmark::DoNotOptimize(out.constData());
    }
}

void openCvMorphology(benchmark::State& state) {
    const int radius = int(state.range(0));
    const bool expand = state.range(1) != 0;
    // The side is 2r + 1: radius 3 gives 7x7 and radius 50 gives 101x101, the sizes named in
    // main's goal lines. Building it before the loop keeps it out of the timing.
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1));
    for (auto _ : state) {
        cv::Mat out;
        if (expand)
            cv::dilate(planeMat(), out, element, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        else
            cv::erode(planeMat(), out, element, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
}

void feather(benchmark::State& state) {
    const double sigma = double(state.range(0));
    for (auto _ : state) {
        // The kernel takes the variance, not sigma: sigma 2 is passed as 4 and sigma 20 as 400.
        QByteArray out = vd::gaussianBlurMask(plane(), kSide, kSide, sigma * sigma);
        benchmark::DoNotOptimize(out.constData());
    }
}

void openCvGaussian(benchmark::State& state) {
    const double sigma = double(state.range(0));
    for (auto _ : state) {
        cv::Mat out;
        // An empty Size lets OpenCV derive the kernel size from sigma.
        cv::GaussianBlur(planeMat(), out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
}

// Sources where the plane shows; each run transforms a fresh copy, made outside the timing.
std::vector<double> seeds() {
    std::vector<double> field(std::size_t(kSide) * kSide);
    // Must exceed any squared distance inside the plane. The largest is 2 * 4095 * 4095 =
    // 33538050, and this is 33554433.
    const double far = 2.0 * kSide * kSide + 1;
    // Without the cast a value of 255 would read as -1 where char is signed, and solid areas would
    // not count as sources.
    for (std::size_t i = 0; i < field.size(); ++i) field[i] = std::uint8_t(plane()[qsizetype(i)]) >= 128 ? 0 : far;
    return field;
}

void distance(benchmark::State& state) {
    const std::vector<double> start = seeds();
    std::vector<double> field;
    for (auto _ : state) {
        state.PauseTiming();
        // The transform overwrites field, so without this copy the second pass would start from
        // distances instead of sources.
        field = start;
        state.ResumeTiming();
        vd::squaredDistanceTransformInPlace(field, kSide, kSide);
        benchmark::DoNotOptimize(field.data());
    }
}

void openCvDistance(benchmark::State& state) {
    cv::Mat sources;
    // OpenCV measures the distance to the nearest zero pixel, so the test is the reverse of the
    // one in seeds(): 127 becomes 255 and 128 becomes 0, the same split at 128.
    cv::compare(planeMat(), 128, sources, cv::CMP_LT);  // zero where the plane shows
    for (auto _ : state) {
        cv::Mat out;
        cv::distanceTransform(sources, out, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        benchmark::DoNotOptimize(out.data);
    }
}

// Wall time is needed because the work is spread over threads that the main thread's CPU time
// leaves out. UseRealTime and MinTime(1) also add "/min_time:1.000/real_time" to the benchmark's
// name, which printGoal spells out, so the two must change together.
#define VD_MASK_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)
VD_MASK_BENCH(growShrink)->Args({3, 1})->Args({3, 0})->Args({50, 1})->Args({50, 0});
VD_MASK_BENCH(openCvMorphology)->Args({3, 1})->Args({3, 0})->Args({50, 1})->Args({50, 0});
VD_MASK_BENCH(feather)->Arg(2)->Arg(20);
VD_MASK_BENCH(openCvGaussian)->Arg(2)->Arg(20);
VD_MASK_BENCH(distance);
VD_MASK_BENCH(openCvDistance);

void printGoal(const vd::RecordingReporter& reporter, const char* goal, const std::string& ours,
               const std::string& theirs) {
    const auto a = reporter.times.find(ours + "/min_time:1.000/real_time");
    const auto b = reporter.times.find(theirs + "/min_time:1.000/real_time");
    // A benchmark left out by a command-line filter has no entry, and its pair is then passed over
    // without a message.
    if (a == reporter.times.end() || b == reporter.times.end()) return;
    std::printf("%s, 4096x4096 on %d threads: ours %.1f ms, OpenCV %.1f ms, ratio %.2f\n", goal, threadCount(),
                a->second, b->second, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    cv::setNumThreads(threadCount());
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printGoal(reporter, "expand r 3 against cv::dilate 7x7 (goal <= 1.0)", "growShrink/3/1", "openCvMorphology/3/1");
    printGoal(reporter, "contract r 3 against cv::erode 7x7 (goal <= 1.0)", "growShrink/3/0", "openCvMorphology/3/0");
    printGoal(reporter, "expand r 50 against cv::dilate 101x101", "growShrink/50/1", "openCvMorphology/50/1");
    printGoal(reporter, "contract r 50 against cv::erode 101x101", "growShrink/50/0", "openCvMorphology/50/0");
    printGoal(reporter, "gaussianBlurMask sigma 2 against cv::GaussianBlur", "feather/2", "openCvGaussian/2");
    printGoal(reporter, "gaussianBlurMask sigma 20 against cv::GaussianBlur", "feather/20", "openCvGaussian/20");
    printGoal(reporter, "squaredDistanceTransformInPlace against cv::distanceTransform", "distance",
              "openCvDistance");
    benchmark::Shutdown();
    return 0;
}
