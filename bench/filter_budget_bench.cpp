// The filters at the largest values their readers accept, stacked on one 2048 x 2048 smart object
// as the hostile project carries them: the whole bake through the smart-filter runner against the
// budget its runs are held to (each run's budget in core time, spread over the machine's threads;
// goal: at most that), and each filter alone on the 6144 x 6144 raster the stack's margins grow
// the object to (reported). Beside it, the dearest filters at their defaults on a layer of
// 3840 x 2160 pixels at one and two pixels a unit: the core time of their run on the picture
// itself against one run's budget (goal: at most that, so that a photo of that size is never
// coarsened), and its core time a pixel against their cost model (goal: at most that, so that
// the model never lets a run overrun its budget unseen).
#include "support/goal_lines.h"
#include "support/photo_like.h"
#include "support/wait_task.h"

#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/engine/filter_budget.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/smart_object/smart_filter_runner.h"
#include "framework/async/task.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 2048;
const QSizeF kSource(kSide, kSide);

QImage noise(int side) {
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

// The hostile project's stack; its last Gaussian is refused by its reader and skipped.
std::vector<vd::SmartFilterEntry> largest() {
    return {
        entry("gaussian_blur", {{"radius", 1000}}),
        entry("box_blur", {{"radius", 2000}}),
        entry("motion_blur", {{"angle", 30}, {"distance", 2000}}),
        entry("surface_blur", {{"radius", 100}, {"threshold", 255}}),
        entry("high_pass", {{"radius", 250}}),
        entry("offset", {{"horizontal", 30000}, {"vertical", -30000}}),
        entry("mosaic", {{"cell", 200}}),
        entry("crystallize", {{"cell", 300}}),
        entry("color_halftone", {{"max_radius", 127}}),
        entry("twirl", {{"angle", 999}}),
        entry("radial_blur", {{"amount", 100}, {"method", "zoom"}, {"quality", "best"}}),
        entry("smart_blur", {{"radius", 100}, {"threshold", 100}, {"quality", "high"}}),
        entry("median", {{"radius", 500}}),
        entry("maximum", {{"radius", 500}}),
        entry("gaussian_blur", {{"radius", 1e9}}),
    };
}

const vd::SmartRaster& content() {
    static const vd::SmartRaster made{std::make_shared<const QImage>(noise(kSide))};
    return made;
}

// The content inside the margins the stack grows it by, as every filter after the first reads it.
const vd::SmartRaster& grown() {
    static const vd::SmartRaster made = [] {
        QImage padded(3 * kSide, 3 * kSide, QImage::Format_RGBA8888_Premultiplied);
        padded.fill(Qt::transparent);
        QPainter painter(&padded);
        painter.drawImage(kSide, kSide, *content().image);
        painter.end();
        return vd::SmartRaster{std::make_shared<const QImage>(std::move(padded)),
                               {double(kSide), double(kSide), double(kSide), double(kSide)}};
    }();
    return made;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void bakeGoal(benchmark::State& state) {
    const std::vector<vd::SmartFilterEntry> stack = largest();
    double baked = 0;
    for (auto _ : state)
        baked = millisecondsOf([&stack] {
            benchmark::DoNotOptimize(
                vd::bench::wait(vd::runSmartFilters(content(), kSource, "bench", stack)).image.image.get());
        });
    const int threads = vd::WorkerPool::shared().workerCount() + 1;
    const double budget = double(stack.size() - 1) * vd::kFilterRunBudget / 1e6 / threads;
    vd::goal(
        "%zu filters at their largest on a 2048x2048 smart object on %d threads: bake %.0f ms, its runs' budget "
        "%.0f ms, ratio %.2f (goal <= 1.0)",
        stack.size(), threads, baked, budget, baked / budget);
}

double coreSecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The filter at its defaults on a layer of 3840 x 2160 pixels at so many a unit, grown by its
// reach, run on the picture itself.
void defaultsGoal(benchmark::State& state, const char* id, double pixelsPerUnit) {
    const vd::FilterSpec& spec = *vd::filterSpecById(id);
    const vd::FilterValues values = spec.defaults();
    const int reach = int(std::ceil(spec.supportFor(values).value_or(0) * pixelsPerUnit));
    const QSize size(3840 + 2 * reach, 2160 + 2 * reach);
    vd::FilterInput input;
    input.image = vd::photoLike(size);
    input.scale = pixelsPerUnit;
    input.sourceRect = QRectF(0, 0, size.width() / pixelsPerUnit, size.height() / pixelsPerUnit);
    input.frame = QRectF(reach / pixelsPerUnit, reach / pixelsPerUnit, 3840 / pixelsPerUnit, 2160 / pixelsPerUnit);
    input.visibleRect = input.frame;
    input.contentOrigin = QPointF(reach, reach);
    double core = 0, wall = 0;
    for (auto _ : state) {
        const double start = coreSecondsNow();
        wall = millisecondsOf([&] {
            benchmark::DoNotOptimize(vd::bench::wait(spec.run(input, values, vd::FilterRunContext::never())).bits());
        });
        core = coreSecondsNow() - start;
    }
    const double pixels = double(size.width()) * size.height();
    const double measured = core * 1e9 / pixels, model = spec.costPerPixel(values, size, pixelsPerUnit);
    vd::goal(
        "%s at its defaults on 3840x2160 at %g a unit (%dx%d with its reach): core time %.2f s (%.0f ms on the "
        "clock), the run budget %.2f s, ratio %.2f (goal <= 1.0)",
        spec.title.c_str(), pixelsPerUnit, size.width(), size.height(), core, wall, vd::kFilterRunBudget / 1e9,
        core * 1e9 / vd::kFilterRunBudget);
    vd::goal(
        "%s at its defaults on 3840x2160 at %g a unit: %.0f ns a pixel against its model's %.0f, ratio %.2f "
        "(goal <= 1.0)",
        spec.title.c_str(), pixelsPerUnit, measured, model, measured / model);
}

// The filters whose defaults cost most a pixel.
const char* const kHeavy[] = {"oil_paint",    "smart_sharpen", "smart_blur",  "surface_blur", "despeckle",
                              "reduce_noise", "blur_gallery",  "radial_blur", "motion_blur",  "blur_more"};

void alone(benchmark::State& state, vd::SmartFilterEntry filter) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            vd::bench::wait(vd::applySmartFilterEntry(grown(), kSource, filter, "bench")).image.get());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::bindBlurFilterRuns();
    vd::bindBlurGalleryRun();
    vd::bindDistortFilterRuns();
    vd::bindNoiseFilterRuns();
    vd::bindOtherFilterRuns();
    vd::bindPixelateFilterRuns();
    vd::bindSharpenFilterRuns();
    vd::bindStylizeFilterRuns();
    benchmark::RegisterBenchmark("hostile stack bake", bakeGoal)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    for (const char* id : kHeavy)
        for (const double pixelsPerUnit : {1.0, 2.0})
            benchmark::RegisterBenchmark(
                (std::string("defaults 3840x2160/") + id + "/" + std::to_string(int(pixelsPerUnit))).c_str(),
                defaultsGoal, id, pixelsPerUnit)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
    std::vector<vd::SmartFilterEntry> each = largest();
    each.pop_back();
    for (const vd::SmartFilterEntry& filter : each)
        benchmark::RegisterBenchmark(("alone 6144/" + filter.specId).c_str(), alone, filter)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
