// Every filter's cost model against what its run costs: each filter on a photo-like layer at its
// defaults at one and two pixels a unit, and with each of its numbers at either end of what its
// reader accepts (a length at some between too) and each of its choices and switches taken in
// turn, the rest at their defaults, run on the picture itself three times. Each case prints the
// middle run's core time a pixel of its picture against what the filter's model says, ratio X
// (goal <= 1: a model below the truth lets a run overrun its budget unseen). A case the filter
// refuses (a missing map) is reported as such. The hostile project's values and the dearest mixes
// come first.
#include "support/goal_lines.h"
#include "support/photo_like.h"
#include "support/wait_task.h"

#include "engine/filters/engine/filter_budget.h"
#include "engine/filters/families/filter_families.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace {

double coreSecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct CostCase {
    std::string filter;
    std::string label;
    vd::FilterValues values;
    double pixelsPerUnit = 1;
    // In image pixels; the margins a smart filter adds are capped at its longer side, as the
    // smart-filter runner caps them.
    QSize layer;
};

// Defaults on a photo's layer; the ends of the values, some of which reach far, on a smaller one.
const QSize kPhotoLayer(1920, 1080), kEndsLayer(1024, 1024);

void measure(benchmark::State& state, const CostCase& run) {
    const vd::FilterSpec& spec = *vd::filterSpecById(run.filter);
    const double p = run.pixelsPerUnit;
    const QSize layer = run.layer;
    const int reach =
        std::min(std::max(layer.width(), layer.height()), int(std::ceil(spec.supportFor(run.values).value_or(0) * p)));
    const QSize size = layer + QSize(2 * reach, 2 * reach);
    vd::FilterInput input;
    input.image = vd::photoLike(size);
    input.scale = p;
    input.sourceRect = QRectF(0, 0, size.width() / p, size.height() / p);
    input.frame = QRectF(reach / p, reach / p, layer.width() / p, layer.height() / p);
    input.visibleRect = input.frame;
    input.contentOrigin = QPointF(reach, reach);
    std::vector<double> cores;
    bool refused = false;
    for (auto _ : state) {
        const double start = coreSecondsNow();
        try {
            benchmark::DoNotOptimize(
                vd::bench::wait(spec.run(input, run.values, vd::FilterRunContext::never())).bits());
        } catch (const std::exception&) {
            refused = true;
        }
        cores.push_back(coreSecondsNow() - start);
    }
    // The middle run: one slowed or sped by the machine's other work says little.
    std::sort(cores.begin(), cores.end());
    const double core = cores[cores.size() / 2];
    const std::string what = spec.title + " " + run.label + " at " + std::to_string(int(p)) + " a unit on " +
                             std::to_string(size.width()) + "x" + std::to_string(size.height());
    if (refused) {
        vd::goal("%s: refused", what.c_str());
        return;
    }
    const double measured = core * 1e9 / (double(size.width()) * size.height());
    const double model = spec.costPerPixel(run.values, size, p);
    vd::goal("%s: %.0f ns a pixel against its model's %.0f, ratio %.2f (goal <= 1.0)", what.c_str(), measured, model,
             measured / model);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Lengths in pixels a sweep of a length parameter visits between its ends.
constexpr double kLengths[] = {2, 8, 32, 128};

// Defaults at 1 and 2 a unit, then each value moved on its own: a number to either end and, for
// a length, to lengths between them.
std::vector<CostCase> casesOf(const vd::FilterSpec& spec) {
    const vd::FilterValues defaults = spec.defaults();
    std::vector<CostCase> cases = {{spec.id, "at its defaults", defaults, 1, kPhotoLayer},
                                   {spec.id, "at its defaults", defaults, 2, kPhotoLayer}};
    for (const vd::FilterParamSpec& param : spec.params) {
        if (const auto* slider = std::get_if<vd::SliderParam>(&param.kind)) {
            std::vector<double> moved = {slider->acceptMin(), slider->acceptMax()};
            if (slider->unit == vd::ParamUnit::pixels)
                for (const double length : kLengths)
                    if (length > slider->acceptMin() && length < slider->acceptMax()) moved.push_back(length);
            for (const double value : moved)
                if (value != slider->initial)
                    cases.push_back({spec.id, param.key + " " + number(value),
                                     defaults.withValue(param.key, vd::NumberValue{value}), 1, kEndsLayer});
        } else if (const auto* choice = std::get_if<vd::ChoiceParam>(&param.kind)) {
            for (const vd::ChoiceOption& option : choice->options)
                if (option.value != choice->initial)
                    cases.push_back({spec.id, param.key + " " + option.value,
                                     defaults.withValue(param.key, vd::ChoiceValue{option.value}), 1, kEndsLayer});
        } else if (const auto* toggle = std::get_if<vd::ToggleParam>(&param.kind)) {
            cases.push_back({spec.id, param.key + (toggle->initial ? " off" : " on"),
                             defaults.withValue(param.key, vd::FlagValue{!toggle->initial}), 1, kEndsLayer});
        }
    }
    return cases;
}

// The values of the hostile project's stack and the dearest mixes of values, which no one value
// moved alone reaches: at 1 a unit on the smaller layer.
std::vector<CostCase> heaviestCases() {
    const std::pair<const char*, vd::Json> mixes[] = {
        {"surface_blur", {{"radius", 100}, {"threshold", 255}}},
        {"smart_blur", {{"radius", 100}, {"threshold", 100}, {"quality", "high"}}},
        {"radial_blur", {{"amount", 100}, {"method", "zoom"}, {"quality", "best"}}},
        {"oil_paint", {{"stylization", 10}, {"cleanliness", 10}, {"scale", 10}}},
        {"smart_sharpen", {{"radius", 64}, {"shadow_fade", 100}, {"highlight_fade", 100}}},
        {"reduce_noise",
         {{"mode", "advanced"},
          {"strength", 10},
          {"reduce_color_noise", 100},
          {"sharpen_details", 100},
          {"remove_jpeg_artifact", true},
          {"red_strength", 10},
          {"green_strength", 10},
          {"blue_strength", 10}}},
        {"blur_gallery", {{"high_quality", true}, {"bokeh", 100}, {"noise_amount", 100}}},
    };
    std::vector<CostCase> cases;
    for (const auto& [id, wire] : mixes) {
        const vd::WireResult read = vd::valuesFromWire(*vd::filterSpecById(id), wire);
        if (const auto* ok = std::get_if<vd::WireOk>(&read))
            cases.push_back({id, "at " + wire.dump(), ok->values, 1, kEndsLayer});
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::bindFilterFamilies();
    std::vector<CostCase> cases = heaviestCases();
    for (const vd::FilterSpec& spec : vd::filterSpecs())
        for (CostCase& run : casesOf(spec)) cases.push_back(std::move(run));
    for (const CostCase& run : cases)
        benchmark::RegisterBenchmark((run.filter + "/" + run.label + "/" + number(run.pixelsPerUnit)).c_str(), measure,
                                     run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
