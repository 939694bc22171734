// The stylize and pixelate filters on a 4096 x 4096 photograph (ImageMagick's wizard enlarged, a
// synthetic picture without ImageMagick), every worker on both sides: Find Edges against OpenCV's
// 3 x 3 Sobel and magnitude, Mosaic at cell 16 against cv::resize INTER_AREA down and
// INTER_NEAREST back up, each goal one line with both figures and their ratio; the other kernels
// in megapixels a second, oil paint and extrude on their own.
#include "support/recording_reporter.h"
#include "support/wait_task.h"

#include "framework/async/task.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/pixelate/color_halftone.h"
#include "engine/filters/pixelate/crystallize.h"
#include "engine/filters/pixelate/facet.h"
#include "engine/filters/pixelate/fragment.h"
#include "engine/filters/pixelate/mezzotint.h"
#include "engine/filters/pixelate/mosaic.h"
#include "engine/filters/pixelate/pointillize.h"
#include "engine/filters/stylize/diffuse.h"
#include "engine/filters/stylize/emboss.h"
#include "engine/filters/stylize/extrude.h"
#include "engine/filters/stylize/find_edges.h"
#include "engine/filters/stylize/oil_paint.h"
#include "engine/filters/stylize/solarize.h"
#include "engine/filters/stylize/tiles.h"
#include "engine/filters/stylize/trace_contour.h"
#include "engine/filters/stylize/wind.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSide = 4096;

const QImage& photograph() {
    static const QImage image = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath("wizard.png");
        QImage picture;
        if (QProcess::execute("convert", {"wizard:", "-resize", "4096x4096!", path}) == 0) picture = QImage(path);
        if (picture.isNull()) {
            picture = QImage(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    picture.setPixel(x, y, qRgb(x * 255 / kSide, y * 255 / kSide, ((x ^ y) >> 3) & 0xFF));
        }
        return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }();
    return image;
}

using vd::bench::wait;

int threads() { return vd::WorkerPool::shared().workerCount(); }

const vd::FilterRunContext& never() { return vd::FilterRunContext::never(); }

using Run = std::function<vd::Task<QImage>(const QImage&)>;

const std::vector<std::pair<std::string, Run>>& kernels() {
    static const std::vector<std::pair<std::string, Run>> runs = {
        {"solarize", [](const QImage& i) { return vd::solarize(i, never()); }},
        {"find_edges", [](const QImage& i) { return vd::findEdges(i, never()); }},
        {"trace_contour", [](const QImage& i) { return vd::traceContour(i, 128, never(), false); }},
        {"emboss", [](const QImage& i) { return vd::emboss(i, never(), 1, 135, 3); }},
        {"wind", [](const QImage& i) { return vd::wind(i, true, vd::WindMethod::wind, 0, 0, never(), 1, 1); }},
        {"diffuse", [](const QImage& i) { return vd::diffuse(i, vd::DiffuseMode::anisotropic, 0, 0, never(), 1); }},
        {"tiles", [](const QImage& i) { return vd::tiles(i, 0xFFFFFFFFu, vd::TilesFill::color, {0, 0, 409.6}, never(), 1, 0.1); }},
        {"mosaic", [](const QImage& i) { return vd::mosaic(i, {0, 0, 16}, never()); }},
        {"pointillize", [](const QImage& i) { return vd::pointillize(i, 0xFFFFFFFFu, {0, 0, 5}, never(), 1); }},
        {"mezzotint", [](const QImage& i) { return vd::mezzotint(i, never(), 1, vd::MezzotintType::grainyDots, 0, 0, 1); }},
        {"fragment", [](const QImage& i) { return vd::fragment(i, 4, never()); }},
        {"facet", [](const QImage& i) { return vd::facet(i, 2, never()); }},
        {"crystallize", [](const QImage& i) { return vd::crystallize(i, {0, 0, 10}, never(), 1); }},
        {"color_halftone", [](const QImage& i) { return vd::colorHalftone(i, {108, 162, 90}, never(), 16, 0, 0); }},
        {"extrude", [](const QImage& i) {
             vd::ExtrudeSetup setup;
             setup.grid = {0, 0, 30};
             setup.vanishingX = setup.vanishingY = kSide / 2.0;
             setup.halfDiagonal = kSide / std::sqrt(2.0);
             setup.contentRight = setup.contentBottom = kSide;
             setup.depth = 30;
             return vd::extrude(i, never(), setup);
         }},
        {"oil_paint", [](const QImage& i) {
             vd::OilPaintParams params;
             params.smoothing = 4, params.strokeLength = 12, params.brushSize = 4, params.bristle = 0.5;
             params.lighting = true, params.angle = -60, params.shine = 0.1;
             return vd::oilPaint(i, params, never());
         }},
    };
    return runs;
}

void ours(benchmark::State& state) {
    const Run& run = kernels()[std::size_t(state.range(0))].second;
    for (auto _ : state) {
        QImage out = wait(run(photograph()));
        benchmark::DoNotOptimize(out.constBits());
    }
}

cv::Mat source() {
    const QImage& image = photograph();
    return cv::Mat(kSide, kSide, CV_8UC4, const_cast<uchar*>(image.constBits()), image.bytesPerLine());
}

void openCvSobel(benchmark::State& state) {
    cv::setNumThreads(threads());
    const cv::Mat src = source();
    cv::Mat gx, gy, magnitude;
    for (auto _ : state) {
        cv::Sobel(src, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::Sobel(src, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::magnitude(gx.reshape(1), gy.reshape(1), magnitude);
        benchmark::DoNotOptimize(magnitude.data);
    }
}

void openCvBlocks(benchmark::State& state) {
    cv::setNumThreads(threads());
    const cv::Mat src = source();
    cv::Mat small, big;
    for (auto _ : state) {
        cv::resize(src, small, cv::Size(kSide / 16, kSide / 16), 0, 0, cv::INTER_AREA);
        cv::resize(small, big, cv::Size(kSide, kSide), 0, 0, cv::INTER_NEAREST);
        benchmark::DoNotOptimize(big.data);
    }
}

void registerAll() {
    for (std::size_t i = 0; i < kernels().size(); ++i) {
        auto* b = benchmark::RegisterBenchmark(("ours/" + kernels()[i].first).c_str(), ours)->Arg(int(i));
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        if (kernels()[i].first == "oil_paint" || kernels()[i].first == "extrude") b->Iterations(1);
        else b->MinTime(1);
    }
    benchmark::RegisterBenchmark("openCvSobel", openCvSobel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    benchmark::RegisterBenchmark("openCvBlocks", openCvBlocks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
}

double timeOf(const vd::RecordingReporter& reporter, const std::string& prefix) {
    for (const auto& [name, time] : reporter.times)
        if (name.rfind(prefix + "/", 0) == 0 || name == prefix) return time;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    benchmark::Initialize(&argc, argv);
    photograph();  // made before any timing
    registerAll();
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto index = [](const std::string& id) {
        for (std::size_t i = 0; i < kernels().size(); ++i)
            if (kernels()[i].first == id) return std::to_string(i);
        return std::string();
    };
    const double edges = timeOf(reporter, "ours/find_edges/" + index("find_edges")), sobel = timeOf(reporter, "openCvSobel");
    std::printf("find edges 4096x4096 on %d threads (goal <= 1.0): ours %.1f ms, OpenCV Sobel + magnitude %.1f ms, "
                "ratio %.2f\n", threads(), edges, sobel, edges / sobel);
    const double cells = timeOf(reporter, "ours/mosaic/" + index("mosaic")), blocks = timeOf(reporter, "openCvBlocks");
    std::printf("mosaic cell 16 4096x4096 on %d threads (goal <= 1.0): ours %.1f ms, OpenCV area + nearest %.1f ms, "
                "ratio %.2f\n", threads(), cells, blocks, cells / blocks);
    for (const auto& [id, run] : kernels()) {
        const double ms = timeOf(reporter, "ours/" + id + "/" + index(id));
        std::printf("%s 4096x4096: %.1f ms, %.1f Mpx/s\n", id.c_str(), ms, ms > 0 ? kSide * double(kSide) / ms / 1000 : 0);
    }
    return 0;
}
