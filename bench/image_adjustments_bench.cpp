// Two goals of develop grading, each on the worker pool's threads plus the caller's:
// - the colour-matrix route (a 4x5 matrix drawn over a 4096 x 4096 picture through the canvas)
//   against cv::transform with the same matrix on the same thread count: ratio at most 1.0;
// - the adjustments program with every block on, grading 1920 x 1080, against a 40 ms budget:
//   ratio at most 1.0.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/color_matrix.h"
#include "engine/adjustment/graded_image.h"
#include "engine/adjustment/image_adjustments_shader.h"
#include "engine/image/lut/tone_curve_lut_cache.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <QGuiApplication>
#include <QImage>

#include <random>

namespace {

// Pictures of seeded noise are graded in three ways, and main() turns the recorded times into two
// ratios. matrixRoute and openCvTransform take their coefficients from the same
// matrixAdjustments() and their pixels from the same seed, so only the drawing code differs.
// fullProgram grades with everyBlock(), which adds the remaining settings on top of that matrix
// set, and is held against this fixed budget instead of a rival.
constexpr double kBudgetMs = 40;

QImage noisePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        // Every fourth byte is alpha (x = 3, 7, 11) and stays at 255. In a premultiplied format no
        // colour may exceed its alpha, so opaque pixels make any random colour valid.
        for (int x = 0; x < width * 4; ++x) row[x] = (x % 4 == 3) ? 255 : uchar(random());
    }
    return image;
}

// The calling thread works alongside the pool, hence the extra one. OpenCV is given the same
// number.
int threadCount() {
    return vd::WorkerPool::shared().workerCount() + 1;
}

vd::ImageAdjustments matrixAdjustments() {
    vd::ImageAdjustments a;
    a.brightness = 0.05, a.contrast = 0.3, a.temperature = 0.4, a.tint = -0.2;
    return a;
}

void matrixRoute(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the noise is then generated only once.
    static const QImage picture = noisePicture(4096, 4096);
    QImage target(picture.size(), QImage::Format_RGBA8888_Premultiplied);
    vd::Paint paint;
    paint.colorFilter = vd::ColorFilter::matrix(vd::composedMatrixFor(matrixAdjustments()));
    for (auto _ : state) {
        vd::Canvas canvas(target);
        canvas.drawImageRect(picture, QRectF(picture.rect()), QRectF(picture.rect()), paint);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["threads"] = threadCount();
}

void openCvTransform(benchmark::State& state) {
    static const QImage picture = noisePicture(4096, 4096);
    // This setting holds for the whole process, not just for this benchmark.
    cv::setNumThreads(threadCount());
    const vd::ColorMatrix m = vd::composedMatrixFor(matrixAdjustments());
    cv::Mat matrix(4, 5, CV_32F);
    // The 20 coefficients are stored row by row: i = 7 goes to row 1, column 2. The fifth column
    // is the constant that cv::transform adds to each channel.
    for (int i = 0; i < 20; ++i) matrix.at<float>(i / 5, i % 5) = float(m[i]);
    // The Mat borrows the picture's memory without a copy, so the picture has to outlive it. The
    // const_cast is only there because the constructor takes a mutable pointer; the pixels are
    // only read.
    const cv::Mat src(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                      picture.bytesPerLine());
    // Declared outside the loop so that the first transform allocates it and later ones reuse the
    // buffer.
    cv::Mat dst;
    for (auto _ : state) {
        cv::transform(src, dst, matrix);
        benchmark::DoNotOptimize(dst.data);
    }
    state.counters["threads"] = cv::getNumThreads();
}

vd::ImageAdjustments everyBlock() {
    vd::ImageAdjustments a = matrixAdjustments();
    a.exposure = 0.3, a.highlights = -0.4, a.shadows = 0.4, a.whites = 0.2, a.blacks = 0.2;
    a.sharpness = 0.5, a.clarity = 0.4, a.texture = 0.3, a.dehaze = 0.3, a.vibrance = 0.3;
    a.hueShift = 10, a.saturation = 0.2, a.vignette = -0.5, a.grainIntensity = 0.3;
    a.chromaticAberration = 0.5, a.caSamples = 8, a.bokehRadius = 0.3, a.invert = 0.1, a.posterizeLevels = 32;
    a.lutId = "bench";
    // Nested blocks are assigned a default value first, because the lines after them reach into
    // the block through the arrow. fullProgram also dereferences toneCurves, so that block must
    // stay set.
    a.toneCurves = vd::ToneCurves{};
    a.toneCurves->rgb.points = {{0.0, 0.05}, {0.5, 0.55}, {1.0, 0.95}};
    a.hsl = vd::ColorMixer{};
    a.hsl->h[0] = 0.3;
    a.selectiveColor = vd::SelectiveColor{};
    a.selectiveColor->c[0] = 0.2;
    a.splitTone = vd::SplitTone{};
    a.splitTone->s = 0xFF3050A0u;
    a.gradientMap = vd::GradientMap{{{0, 0xFF101040u}, {1, 0xFFF0E0C0u}}, 0.3};
    a.channelMixer = vd::ChannelMixer{{0.9, 0.1, 0, 0, 1, 0, 0, 0.1, 0.9}};
    a.calibration = vd::CameraCalibration{};
    a.calibration->rH = 0.2;
    a.colorOverlay = vd::ColorOverlay{};
    a.blackWhite = vd::BlackWhiteMix{};
    a.blackWhite->amount = 0.2;
    return a;
}

void fullProgram(benchmark::State& state) {
    static const QImage picture = noisePicture(1920, 1080);
    static const QImage lut = noisePicture(512, 512);
    const vd::ImageAdjustments a = everyBlock();
    // The curve picture and the shader are prepared before the loop, which leaves only the grading
    // in the measured time. The picture is passed by address and must live until the last
    // iteration.
    const QImage curves = vd::ToneCurveLutCache::combinedImage(*a.toneCurves);
    vd::ensureAdjustmentShaderReady();
    for (auto _ : state) benchmark::DoNotOptimize(vd::gradeImageSync(a, &curves, &lut, picture).constBits());
    state.counters["threads"] = threadCount();
}

BENCHMARK(matrixRoute)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(openCvTransform)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(fullProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable has to be
    // set before that. Offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registrations, including the minimum time: 2.000 for the first two
    // and 3.000 for the full program. A benchmark that did not run, for example because of a
    // filter, yields -1.0.
    const auto time = [&](const char* name) {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() ? -1.0 : found->second;
    };
    const double ours = time("matrixRoute/min_time:2.000/real_time"),
                 theirs = time("openCvTransform/min_time:2.000/real_time");
    const double full = time("fullProgram/min_time:3.000/real_time");
    std::printf("colour matrix 4096x4096 on %d threads: canvas %.1f ms, cv::transform %.1f ms, ratio %.2f\n",
                threadCount(), ours, theirs, ours / theirs);
    // A run of 30 ms against the budget of 40 ms prints a ratio of 0.75.
    std::printf("adjustments program, every block, 1920x1080 on %d threads: %.1f ms, budget %.1f ms, ratio %.2f\n",
                threadCount(), full, kBudgetMs, full / kBudgetMs);
    return 0;
}
