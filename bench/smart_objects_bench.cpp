// A 2048 x 2048 smart object with five filters (Gaussian Blur, Emboss, Mosaic, High Pass, Offset):
// the smart-filter runner, which pads before each filter, against the same runs called directly
// on pictures padded beforehand (goal: the runner at most 1.1 times as long), and the bake of the
// object's content, one picture layer, through the compositor (reported). Then the filters at
// their accepted maxima: a Gaussian of radius 1000 on the 2048 object through the runner against
// the full convolution it used to run (goal: a tenth of it at most), and how long after a cancel
// the heaviest runs on a 4096 object stop (goal: 100 ms).
#include "support/wait_task.h"

#include "engine/compositor/layer_compositor_install.h"
#include "framework/async/task.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/image_layer.h"
#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_painter.h"
#include "engine/smart_object/smart_filter_runner.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "support/goal_lines.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr int kSide = 2048;
const QSizeF kSource(kSide, kSide);

using vd::bench::wait;

QImage noise(int side = kSide) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(5);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

vd::SmartFilterEntry entry(std::string spec, vd::Json values) {
    vd::SmartFilterEntry made;
    made.kind = vd::SmartFilterKind::filter;
    made.id = spec;
    made.specId = std::move(spec);
    made.values = std::move(values);
    return made;
}

std::vector<vd::SmartFilterEntry> stack() {
    return {entry("gaussian_blur", {{"radius", 4}}), entry("emboss", {{"height", 3}}), entry("mosaic", {{"cell", 12}}),
            entry("high_pass", {{"radius", 6}}), entry("offset", {{"horizontal", 30}, {"vertical", 20}})};
}

// One filter's call as the runner makes it, on a picture padded beforehand.
struct DirectRun {
    const vd::FilterSpec* spec;
    vd::FilterValues values;
    vd::FilterInput input;
};

struct Fixture {
    vd::SmartRaster content;
    std::vector<DirectRun> direct;
};

// The inputs each filter of the stack reads, made once by running the stack step by step.
std::vector<DirectRun> directRuns(const vd::SmartRaster& content) {
    std::vector<DirectRun> runs;
    QImage current = *content.image;
    vd::SmartFilterInsets padding;
    for (const vd::SmartFilterEntry& each : stack()) {
        const vd::FilterSpec* spec = vd::filterSpecById(each.specId);
        const vd::FilterValues values = std::get<vd::WireOk>(vd::valuesFromWire(*spec, each.values)).values;
        const vd::SmartFilterInsets outset = vd::smartFilterEntryOutset(each, kSource);
        const int l = int(std::ceil(outset.left)), t = int(std::ceil(outset.top)), r = int(std::ceil(outset.right)),
                  b = int(std::ceil(outset.bottom));
        QImage padded(current.width() + l + r, current.height() + t + b, QImage::Format_RGBA8888_Premultiplied);
        padded.fill(Qt::transparent);
        {
            vd::Canvas canvas(padded);
            canvas.drawImage(current, QPointF(l, t));
        }
        padding = padding + vd::SmartFilterInsets{double(l), double(t), double(r), double(b)};
        vd::FilterInput input;
        input.image = padded;
        input.scale = 1;
        input.sourceRect = QRectF(0, 0, padded.width(), padded.height());
        input.frame = QRectF(padding.left, padding.top, kSide, kSide);
        input.visibleRect = input.frame;
        input.contentOrigin = QPointF(padding.left, padding.top);
        runs.push_back(DirectRun{spec, values, input});
        current = wait(spec->run(input, values, vd::FilterRunContext::never()));
    }
    return runs;
}

Fixture& fixture() {
    static Fixture made = [] {
        Fixture f;
        f.content = vd::SmartRaster{std::make_shared<const QImage>(noise())};
        f.direct = directRuns(f.content);
        return f;
    }();
    return made;
}

void throughRunner() {
    benchmark::DoNotOptimize(wait(vd::runSmartFilters(fixture().content, kSource, "bench", stack())).image.image.get());
}

void direct() {
    for (const DirectRun& run : fixture().direct)
        benchmark::DoNotOptimize(wait(run.spec->run(run.input, run.values, vd::FilterRunContext::never())).constBits());
}

QByteArray contentPng() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noise().save(&buffer, "PNG", 100);
    return bytes;
}

// The content as one picture layer, decoded before timing so the bake paints it at once.
vd::SmartObjectSource bakeSource() {
    static const vd::SmartObjectSource source = [] {
        vd::setLayerBodyPainter(vd::ImageLayer::kind, vd::paintImageLayerBody);
        vd::installLayerCompositor();
        const QByteArray bytes = contentPng();
        vd::LayerCommon common;
        common.id = "content";
        common.bounds = QRectF(0, 0, kSide, kSide);
        vd::ImageLayerFields fields;
        fields.sourceWidth = kSide;
        fields.sourceHeight = kSide;
        vd::ImageLayerCache& cache = vd::ImageLayerCache::instance();
        QEventLoop loop;
        while (!cache.request(common.id, bytes)) loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        vd::SmartObjectSource made;
        made.size = kSource;
        made.content = {std::make_shared<vd::ImageLayer>(common, bytes, fields)};
        return made;
    }();
    return source;
}

void bake() {
    benchmark::DoNotOptimize(wait(vd::bakeSmartObject(bakeSource())).constBits());
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The widest Gaussian the declaration accepts through the runner, and the one convolution of the
// same padded picture (the margin is capped at the content's side) that it replaces.
void wideGaussianGoal() {
    const vd::SmartRaster content{std::make_shared<const QImage>(noise())};
    const std::vector<vd::SmartFilterEntry> widest{entry("gaussian_blur", {{"radius", 1000}})};
    const double budgeted = millisecondsOf([&] {
        benchmark::DoNotOptimize(wait(vd::runSmartFilters(content, kSource, "bench", widest)).image.image.get());
    });
    QImage padded(3 * kSide, 3 * kSide, QImage::Format_RGBA8888_Premultiplied);
    padded.fill(Qt::transparent);
    {
        vd::Canvas canvas(padded);
        canvas.drawImage(*content.image, QPointF(kSide, kSide));
    }
    const double full = millisecondsOf([&] {
        benchmark::DoNotOptimize(vd::kernels::gaussianBlur(padded, 1000, 1000, vd::TileMode::clamp).image.constBits());
    });
    vd::goal(
        "Gaussian radius 1000 on a 2048x2048 smart object: runner %.0f ms, full convolution %.0f ms, ratio %.3f "
        "(goal <= 0.1)",
        budgeted, full, budgeted / full);
}

// A run cancelled a fifth of a second after it started, while its budgeted run is still at work:
// how long it takes to stop.
void stopGoal(const char* what, vd::SmartFilterEntry filter, int side) {
    const vd::SmartRaster content{std::make_shared<const QImage>(noise(side))};
    vd::FilterCancelToken token;
    vd::Task<vd::SmartFilterRunResult> run =
        vd::runSmartFilters(content, QSizeF(side, side), "bench", {std::move(filter)}, token.context());
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    const bool finished = run.isReady();
    token.cancel();
    bool ended = false;
    vd::Task<void> ending = [](vd::Task<vd::SmartFilterRunResult>& awaited, bool& done) -> vd::Task<void> {
        try {
            benchmark::DoNotOptimize((co_await awaited).image.image.get());
        } catch (const vd::FilterCancelledSignal&) {
        }
        done = true;
    }(run, ended);
    const double stopped = millisecondsOf([&ended] {
        QEventLoop waiting;
        while (!ended) waiting.processEvents(QEventLoop::WaitForMoreEvents);
    });
    vd::goal("%s on a %dx%d smart object, cancelled 0.2 s in%s: stopped %.0f ms later, goal 100 ms, ratio %.2f", what,
             side, side, finished ? " (already done)" : "", stopped, stopped / 100);
}

void runnerBench(benchmark::State& state) {
    for (auto _ : state) throughRunner();
}

void directBench(benchmark::State& state) {
    for (auto _ : state) direct();
}

void bakeBench(benchmark::State& state) {
    for (auto _ : state) bake();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::bindBlurFilterRuns();
    vd::bindOtherFilterRuns();
    vd::bindStylizeFilterRuns();
    vd::bindPixelateFilterRuns();
    vd::bindNoiseFilterRuns();
    fixture();
    bakeSource();
    benchmark::RegisterBenchmark("runner/5 filters 2048", runnerBench)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("direct/5 filters 2048", directBench)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("bake/2048 content", bakeBench)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    // Alternating pairs see the same load on a shared machine; the median pair decides.
    std::vector<double> ours, plain, ratios, bakes;
    for (int round = 0; round < 5; ++round) {
        const double o = millisecondsOf(throughRunner);
        const double p = millisecondsOf(direct);
        ours.push_back(o);
        plain.push_back(p);
        ratios.push_back(o / p);
        bakes.push_back(millisecondsOf(bake));
    }
    for (auto* values : {&ours, &plain, &ratios, &bakes}) std::sort(values->begin(), values->end());
    vd::goal(
        "5 filters on a 2048x2048 smart object: runner %.1f ms, direct on padded pictures %.1f ms, ratio %.2f "
        "(goal <= 1.1)",
        ours[2], plain[2], ratios[2]);
    vd::goal("content bake of a 2048x2048 smart object: %.1f ms (reported)", bakes[2]);
    wideGaussianGoal();
    stopGoal("Smart Blur radius 100", entry("smart_blur", {{"radius", 100}, {"quality", "high"}}), 4096);
    stopGoal("Median radius 500", entry("median", {{"radius", 500}}), 4096);
    stopGoal("Surface Blur radius 100", entry("surface_blur", {{"radius", 100}, {"threshold", 255}}), 4096);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
