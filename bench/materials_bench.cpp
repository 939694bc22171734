// The glass finish (blurred, refracted backdrop, tint and rim) and the metal finish (gradient,
// bloom and sheen) painted over a 1024 x 1024 rounded tile, each against OpenCV's Gaussian blur of
// the same tile at the finish's sigma on the same number of threads. Prints each figure pair and
// its ratio.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/materials/layer_material.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/material/material_renderer.h"
#include "engine/filters/programs/glass_shaders.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// Times two material finishes through one shared routine, paintFinish, and two OpenCV blurs
// through another, openCvBlur, all at the same image size. The tile and the striped backdrop are
// each built once on first use and only read afterwards. main prepares the shaders, runs the
// benchmarks and then has report pair the recorded times by benchmark name, so the names there
// must follow the functions registered here.
constexpr int kSide = 1024;
constexpr double kGlassSigma = 8;
const vd::GlassMaterial kGlass{.blurSigma = kGlassSigma, .thicknessPx = 6, .refraction = 1};
// The roughness of 0.2 is written out again in kMetalSigma below, which comes to 8.4, so a change
// here has to be made there too.
const vd::MetalMaterial kMetal{.baseColor = 0xFFB0B4BCu, .roughness = 0.2, .anisotropy = 0.6};
// The metal's bloom sigma at raster scale 1.
constexpr double kMetalSigma = 0.2 * 22 + 4;

const QImage& tile() {
    static const QImage image = [] {
        QImage body(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        body.fill(Qt::transparent);
        vd::Canvas canvas(body);
        // The corner radius of 200 leaves the four corners transparent, so the finishes meet a
        // curved edge and empty pixels as well as a solid body.
        canvas.drawRRect(vd::RRect::fromRectXY(QRectF(0, 0, kSide, kSide), 200, 200), vd::Paint::fill(0xFFFFFFFFu));
        return body;
    }();
    return image;
}

const QImage& backdrop() {
    static const QImage image = [] {
        QImage picture(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                picture.setPixel(x, y, ((x + y) / 48) % 2 ? qRgb(200, 40, 60) : qRgb(250, 210, 60));
        return picture;
    }();
    return image;
}

int threadCount() {
    return vd::WorkerPool::shared().workerCount() + 1;
}

void paintFinish(benchmark::State& state, const vd::LayerMaterial& material) {
    // paint gets this by pointer, so it has to outlive the loop.
    const vd::EffectBackdrop under{backdrop(), QRectF(0, 0, kSide, kSide), QRectF(0, 0, kSide, kSide)};
    QImage target(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        // Clears what the previous pass painted, so each pass starts from the same transparent
        // pixels. The clearing is part of the measured time.
        target.fill(Qt::transparent);
        vd::Canvas canvas(target);
        vd::MaterialRenderer::paint(canvas, material, tile(), QPointF(), &under, 1, false);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void glass(benchmark::State& state) {
    paintFinish(state, kGlass);
}

void metal(benchmark::State& state) {
    paintFinish(state, kMetal);
}

void openCvBlur(benchmark::State& state, double sigma) {
    // Set here and not in main, so the blur has the pool's thread count whichever benchmarks are
    // selected.
    cv::setNumThreads(threadCount());
    const QImage& image = backdrop();
    // Wraps the image's own pixels without copying. Passing bytesPerLine as the step keeps the
    // rows right even if the image pads them.
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
    // Kept outside the loop, so OpenCV allocates the result on the first pass and reuses it from
    // then on.
    cv::Mat dst;
    for (auto _ : state) {
        cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
}

void openCvGlassBlur(benchmark::State& state) {
    openCvBlur(state, kGlassSigma);
}

void openCvMetalBlur(benchmark::State& state) {
    openCvBlur(state, kMetalSigma);
}

// The unit matters to report, which prints the recorded figures as milliseconds. The real-time and
// minimum-time settings form the name suffix it searches for.
BENCHMARK(glass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(openCvGlassBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(metal)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(openCvMetalBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// The sigma is only printed; the blur itself took its value from the benchmark function. Nothing
// is printed unless both times were recorded, and a ratio below 1 means the finish was faster than
// the blur.
void report(const vd::RecordingReporter& reporter, const char* what, const char* ours, const char* theirs,
            double sigma) {
    const auto a = reporter.times.find(std::string(ours) + "/min_time:1.000/real_time");
    const auto b = reporter.times.find(std::string(theirs) + "/min_time:1.000/real_time");
    if (a == reporter.times.end() || b == reporter.times.end()) return;
    std::printf(
        "%s on a %dx%d tile, %d threads: %.1f ms; OpenCV GaussianBlur sigma %.1f of the tile %.1f ms; "
        "ratio %.2f\n",
        what, kSide, kSide, threadCount(), a->second, sigma, b->second, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Registration and shader preparation come before the benchmarks run, so their cost stays out
    // of the timed loops.
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::GlassRefractionShader::instance().ensureReady();
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter, "glass (blur 8, refraction 1)", "glass", "openCvGlassBlur", kGlassSigma);
    report(reporter, "metal (roughness 0.2, anisotropy 0.6)", "metal", "openCvMetalBlur", kMetalSigma);
    return 0;
}
