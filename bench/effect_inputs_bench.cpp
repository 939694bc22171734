// The deferred effect inputs against OpenCV on the same thread count: the bevel field of a 2048 x
// 2048 silhouette (signed distance, two smoothing passes, packing) against two exact Euclidean
// distance transforms and two 5-tap separable filters; tracing a 4096 x 4096 silhouette against
// cv::findContours (every contour, every point). Both sides start from the same RGBA bytes. Prints each goal with both times and the ratio.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "engine/effects/bevel_field/bevel_field_codec.h"
#include "engine/effects/stroke_contour/alpha_contour_trace.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QByteArray>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>

namespace {

// Discs and rings with soft edges, the kind of silhouette a layer has.
QByteArray silhouette(int side) {
    QByteArray rgba(qsizetype(side) * side * 4, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side, v = double(y) / side;
            const double d1 = std::hypot(u - 0.35, v - 0.4) * side - side * 0.25;
            const double d2 = std::abs(std::hypot(u - 0.7, v - 0.7) * side - side * 0.15) - side * 0.04;
            const double d = std::min(d1, d2);
            rgba[(qsizetype(y) * side + x) * 4 + 3] = char(std::lround(std::clamp(0.5 - d, 0.0, 1.0) * 255));
        }
    return rgba;
}

const QByteArray& field2048() {
    static const QByteArray bytes = silhouette(2048);
    return bytes;
}

const QByteArray& trace4096() {
    static const QByteArray bytes = silhouette(4096);
    return bytes;
}

cv::Mat alphaPlane(const QByteArray& rgba, int side) {
    const cv::Mat four(side, side, CV_8UC4, const_cast<char*>(rgba.constData()));
    cv::Mat alpha;
    cv::extractChannel(four, alpha, 3);
    return alpha;
}

int threadCount() {
    return vd::WorkerPool::shared().workerCount() + 1;
}

void ourField(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::bevelFieldRgba(field2048(), 2048, 2048).constData());
}

void openCvField(benchmark::State& state) {
    cv::setNumThreads(threadCount());
    const cv::Mat kernel = (cv::Mat_<float>(1, 5) << 1 / 16.f, 4 / 16.f, 6 / 16.f, 4 / 16.f, 1 / 16.f);
    for (auto _ : state) {
        const cv::Mat alpha = alphaPlane(field2048(), 2048);
        cv::Mat inside, outside, a, b;
        cv::distanceTransform(alpha >= 128, inside, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        cv::distanceTransform(alpha < 128, outside, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        cv::Mat d = outside - inside;
        cv::sepFilter2D(d, a, CV_32F, kernel, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        cv::sepFilter2D(a, b, CV_32F, kernel, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(b.data);
    }
}

void ourTrace(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::traceAlphaContours(trace4096(), 4096, 4096).size());
}

void openCvTrace(benchmark::State& state) {
    cv::setNumThreads(threadCount());
    for (auto _ : state) {
        // From the same RGBA bytes as ours: the alpha plane, thresholded.
        const cv::Mat mask = alphaPlane(trace4096(), 4096) >= 128;
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(mask, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
        benchmark::DoNotOptimize(contours.size());
    }
}

BENCHMARK(ourField)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(openCvField)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(ourTrace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(openCvTrace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void printGoal(const vd::RecordingReporter& reporter, const char* what, const char* ours, const char* theirs) {
    const auto a = reporter.times.find(std::string(ours) + "/min_time:2.000/real_time");
    const auto b = reporter.times.find(std::string(theirs) + "/min_time:2.000/real_time");
    if (a == reporter.times.end() || b == reporter.times.end()) return;
    std::printf("%s on %d threads: ours %.1f ms, OpenCV %.1f ms, ratio %.2f\n", what, threadCount(), a->second,
                b->second, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printGoal(reporter, "bevel field 2048x2048", "ourField", "openCvField");
    printGoal(reporter, "edge tracing 4096x4096", "ourTrace", "openCvTrace");
    benchmark::Shutdown();
    return 0;
}
