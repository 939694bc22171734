// Frame evaluation of the starter Showcase with props on, as the live view and the exporter run
// it for every frame, against the 50 us goal and against the same evaluation when the prop layout
// has to be recomputed every frame (the seed alternates, so the kept layout never applies).
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/scene/showcase_prop_layout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace vd;

std::vector<ShowcaseCatalogEntry> catalog() {
    std::vector<ShowcaseCatalogEntry> entries;
    ShowcaseCatalogEntry phone;
    phone.id = "phone_island";
    phone.scene = "iphone";
    phone.screen = ShowcaseScreenGeometry{0.0655, 0.142, {0, 0, 0.004}, {0, 0, 1}, {0, 1, 0}};
    phone.bounds = ShowcaseBounds{{-0.036, -0.074, -0.004}, {0.036, 0.074, 0.004}};
    entries.push_back(phone);
    ShowcaseCatalogEntry backdrop;
    backdrop.id = "backdrop_sweep";
    backdrop.kind = ShowcaseAssetKind::backdrop;
    backdrop.bounds = ShowcaseBounds{{-3, -0.2, -2}, {3, 3, 3}};
    entries.push_back(backdrop);
    const char* names[] = {"prop_cube", "prop_sphere", "prop_torus", "prop_cone", "prop_pebble_a", "prop_pebble_b"};
    for (int i = 0; i < 6; ++i) {
        ShowcaseCatalogEntry prop;
        prop.id = names[i];
        prop.kind = ShowcaseAssetKind::prop;
        prop.family = i < 4 ? ShowcasePropFamily::shapes : ShowcasePropFamily::rocks;
        prop.restsOn = i < 4 ? ShowcasePropRest::any : ShowcasePropRest::floor;
        prop.bounds = ShowcaseBounds{{-0.5, -0.4, -0.5}, {0.5, 0.4, 0.5}};
        prop.finishes = {"matte", "gloss"};
        entries.push_back(prop);
    }
    ShowcaseCatalogEntry podium;
    podium.id = "podium_round";
    podium.kind = ShowcaseAssetKind::prop;
    podium.family = ShowcasePropFamily::podiums;
    podium.restsOn = ShowcasePropRest::floor;
    podium.bounds = ShowcaseBounds{{-0.5, 0, -0.5}, {0.5, 0.3, 0.5}};
    entries.push_back(podium);
    return entries;
}

ShowcaseTimeline starterWithProps() {
    ShowcaseTimeline t = showcaseStarterTimeline(0xFF3366CCu, "phone_island", {}, 1.0);
    ShowcaseProps props = showcasePropPresets()[6].applyTo(3);  // "nature": shapes and rocks that float
    props.families = {ShowcasePropFamily::shapes, ShowcasePropFamily::rocks};
    props.count = 12;
    props.podium = "podium_round";
    t.settings = t.settings.copyWith({.props = props});
    return t;
}

const ShowcaseStage& stage() {
    static const std::vector<ShowcaseCatalogEntry> entries = catalog();
    static const ShowcaseStage s = showcaseStageInCatalog(entries, entries[0], {});
    return s;
}

void BM_EvaluateShowcase(benchmark::State& state) {
    const ShowcaseTimeline timeline = starterWithProps();
    const int64_t frames = timeline.settings.durationMs * 30 / 1000;
    int64_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateShowcase(timeline, static_cast<double>(frame * 1000 / 30), stage()));
        frame = (frame + 1) % frames;
    }
    state.counters["props"] = static_cast<double>(evaluateShowcase(timeline, 0, stage()).propInstances.size());
}
BENCHMARK(BM_EvaluateShowcase);

void BM_EvaluateShowcaseRelayout(benchmark::State& state) {
    ShowcaseTimeline a = starterWithProps();
    ShowcaseTimeline b = a;
    b.settings = b.settings.copyWith({.props = b.settings.props->copyWith({.seed = 4})});
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateShowcase(flip ? a : b, 1000, stage()));
        flip = !flip;
    }
}
BENCHMARK(BM_EvaluateShowcaseRelayout);

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) _ns[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double frame = _ns["BM_EvaluateShowcase"];
        const double relayout = _ns["BM_EvaluateShowcaseRelayout"];
        std::printf("evaluateShowcase of the starter with props on vs goal: %.2f us vs 50 us a frame, ratio %.3f\n",
                    frame / 1000.0, frame / 50000.0);
        std::printf(
            "evaluateShowcase with the kept layout vs laying props out every frame: %.2f us vs %.2f us, "
            "ratio %.3f\n",
            frame / 1000.0, relayout / 1000.0, frame / relayout);
    }

  private:
    std::map<std::string, double> _ns;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
