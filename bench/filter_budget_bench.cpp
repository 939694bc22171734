// The filters at the largest values their readers accept, stacked on one 2048 x 2048 smart object
// as the hostile project carries them: the whole bake through the smart-filter runner against the
// budget its runs are held to (each run's budget in core time, spread over the machine's threads;
// goal: at most that), and each filter alone on the 6144 x 6144 raster the stack's margins grow
// the object to (reported).
#include "support/goal_lines.h"
#include "support/wait_task.h"

#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/engine/filter_budget.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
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

void bakeGoal() {
    const std::vector<vd::SmartFilterEntry> stack = largest();
    const double baked = millisecondsOf([&stack] {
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
    vd::bindDistortFilterRuns();
    vd::bindNoiseFilterRuns();
    vd::bindOtherFilterRuns();
    vd::bindPixelateFilterRuns();
    std::vector<vd::SmartFilterEntry> each = largest();
    each.pop_back();
    for (const vd::SmartFilterEntry& filter : each)
        benchmark::RegisterBenchmark(("alone 6144/" + filter.specId).c_str(), alone, filter)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    bakeGoal();
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
