// A spotlight with a feather of 400 over a 3840 x 2160 document: the whole paint (overlay, hole
// blurred at a coarse density and drawn back) against OpenCV's cv::GaussianBlur of sigma 400 over
// the hole's full-size plane, on the same number of threads. Goal: at most half OpenCV's time.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/spotlight_layer.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr double kFeather = 400;
const QRectF kHole(1200, 600, 1440, 960);

int threadCount() { return vd::WorkerPool::shared().workerCount() + 1; }

const vd::SpotlightLayer& spotlight() {
    static const vd::SpotlightLayer layer = [] {
        vd::LayerCommon common;
        common.id = "spot";
        common.bounds = kHole;
        vd::SpotlightFields fields;
        fields.feather = kFeather;
        fields.darkness = 0.7;
        return vd::SpotlightLayer(common, fields);
    }();
    return layer;
}

void spotlightPaint(benchmark::State& state) {
    QImage target(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    vd::LayerRenderContext context;
    context.documentWidth = kWidth;
    context.documentHeight = kHeight;
    for (auto _ : state) {
        target.fill(Qt::transparent);
        vd::Canvas canvas(target);
        spotlight().render(canvas, context);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["threads"] = threadCount();
}

void openCvBlur(benchmark::State& state) {
    cv::setNumThreads(threadCount());
    cv::Mat plane = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    cv::ellipse(plane, cv::Point(1920, 1080), cv::Size(720, 480), 0, 0, 360, cv::Scalar(255), cv::FILLED);
    cv::Mat blurred;
    for (auto _ : state) {
        cv::GaussianBlur(plane, blurred, cv::Size(0, 0), kFeather, kFeather, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(blurred.data);
    }
    state.counters["threads"] = cv::getNumThreads();
}

BENCHMARK(spotlightPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(openCvBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("spotlightPaint/iterations:5/real_time");
    const auto theirs = reporter.times.find("openCvBlur/iterations:1/real_time");
    if (ours != reporter.times.end() && theirs != reporter.times.end())
        std::printf("spotlight feather 400 over 3840x2160 on %d threads: spotlight %.1f ms, OpenCV GaussianBlur "
                    "sigma 400 %.1f ms, ratio %.3f (goal <= 0.5)\n",
                    threadCount(), ours->second, theirs->second, ours->second / theirs->second);
    benchmark::Shutdown();
    return 0;
}
