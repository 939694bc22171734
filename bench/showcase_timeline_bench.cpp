// Timeline JSON and sampling costs: decoding and encoding a full timeline (every track with 30
// keys) against the 1 ms goal and against bare JSON text parsing and printing of the same
// document; sampleScalar per key against a plain linear interpolation over the same keys.
#include "services/showcase/timeline/showcase_interpolate.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace vd;

constexpr int kKeys = 30;

template <typename Key, typename Make>
ShowcaseTrack<Key> track(Make make) {
    ShowcaseTrack<Key> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back(
            {i * 200, make(i), i % 2 ? ShowcaseEasing::easeInOut() : ShowcaseEasing::bezier(0.3, -0.2, 0.7, 1.2)});
    return keys;
}

ShowcaseTimeline fullTimeline() {
    ShowcaseSettings s = ShowcaseSettings{}.copyWith(
        {.durationMs = 6000,
         .light = ShowcaseLightSetting{},
         .backdropGradient = GradientFill{GradientType::linear, {{0xFF000000u, 0}, {0xFFFFFFFFu, 1}}},
         .templateId = "dock_push_in",
         .decoyIcons = std::vector<std::string>{"/a.png", "/b.png", "/c.png"},
         .decoyNames = ShowcaseDecoyNames{{"/a.png", "Mail"}, {"/b.png", "Maps"}},
         .rimLight = ShowcaseSpotLight{},
         .fillLight = ShowcaseSpotLight{},
         .grade = ShowcaseGrade{ShowcaseToneMapper::agx, 0.2, 1.1},
         .blurMode = ShowcaseBlurMode::region,
         .props = ShowcaseProps{{ShowcasePropFamily::rocks}}});
    ShowcaseTimeline t{.settings = s};
    t.orbit = track<ShowcaseOrbitKey>([](int i) {
        return ShowcaseOrbitKey{ShowcaseAnchor::deviceCenter, i * 12.5, i % 7 - 3.0, 0, 0.3 + i * 0.01, 0, 0, 50};
    });
    t.free = track<ShowcaseFreeKey>([](int i) { return ShowcaseFreeKey{{i * 0.01, 0.1, 0.4}, {0, 0, 0}, 0, 35}; });
    t.lens = track<ShowcaseLensKey>([](int i) {
        return ShowcaseLensKey{2.0 + i * 0.1, 0.001 * i, glm::dvec3(0, 0.01 * i, 0)};
    });
    t.device = track<ShowcasePoseKey>([](int i) { return ShowcasePoseKey{i * 3.0, -i * 1.5, 0, 0, 0.001 * i, 0}; });
    t.icon = track<ShowcaseIconKey>(
        [](int i) { return ShowcaseIconKey{ShowcaseIconSlot::dock, 1 + 0.01 * i, 0, 0, 0.02 * i, 1}; });
    t.backdrop = track<ShowcaseBackdropKey>(
        [](int i) { return ShowcaseBackdropKey{0xFF000000u | (0x10203u * static_cast<uint32_t>(i))}; });
    t.fold = track<ShowcaseFoldKey>([](int i) { return ShowcaseFoldKey{i * 6.0}; });
    t.blur = track<ShowcaseBlurKey>([](int i) { return ShowcaseBlurKey{0.5, 0.5, 0.2 + 0.01 * i, 0.5, 0.012}; });
    return t;
}

const std::string& fullText() {
    static const std::string text = fullTimeline().toJson().dump();
    return text;
}

const Json& fullJson() {
    static const Json json = Json::parse(fullText());
    return json;
}

// The codec itself: JSON value to timeline and back (turning text into JSON is the caller's).
void BM_TimelineDecodeEncode(benchmark::State& state) {
    for (auto _ : state) {
        const ShowcaseTimeline read = ShowcaseTimeline::fromJson(fullJson());
        benchmark::DoNotOptimize(read.toJson());
    }
}
BENCHMARK(BM_TimelineDecodeEncode);

// Text to timeline to text, as an MCP call or a preset file goes.
void BM_TimelineTextRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        const ShowcaseTimeline read = ShowcaseTimeline::fromJson(Json::parse(fullText()));
        benchmark::DoNotOptimize(read.toJson().dump());
    }
}
BENCHMARK(BM_TimelineTextRoundTrip);

// The peer: the same document through the JSON library alone, text to tree to text.
void BM_JsonParseDump(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(fullText()).dump());
}
BENCHMARK(BM_JsonParseDump);

struct ScalarKeys {
    std::vector<int64_t> times;
    std::vector<double> values;
    std::vector<ShowcaseEasing> easings;
};

ScalarKeys scalarKeys() {
    ScalarKeys keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.times.push_back(i * 200);
        keys.values.push_back((i * 37) % 11);
        keys.easings.push_back(ShowcaseEasing::ease());
    }
    return keys;
}

// One sample at each of 1000 times spread over the track; reported per sample.
void BM_SampleScalar(benchmark::State& state) {
    const ScalarKeys keys = scalarKeys();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(sampleScalar(keys.times, keys.values, keys.easings, i * 5.8));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SampleScalar);

// The peer: a linear interpolation that finds its segment the same way.
void BM_LinearLerp(benchmark::State& state) {
    const ScalarKeys keys = scalarKeys();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const double t = i * 5.8;
            size_t k = 0;
            while (k < keys.times.size() - 2 && keys.times[k + 1] <= t) ++k;
            const double u = (t - keys.times[k]) / static_cast<double>(keys.times[k + 1] - keys.times[k]);
            benchmark::DoNotOptimize(keys.values[k] + (keys.values[k + 1] - keys.values[k]) * u);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LinearLerp);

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
        const double decode = _ns["BM_TimelineDecodeEncode"];
        const double text = _ns["BM_TimelineTextRoundTrip"];
        const double json = _ns["BM_JsonParseDump"];
        const double sample = _ns["BM_SampleScalar"] / 1000.0;
        const double lerp = _ns["BM_LinearLerp"] / 1000.0;
        std::printf("decode+encode of a full timeline (8 tracks x %d keys) vs goal: %.1f us vs 1000 us, ratio %.3f\n",
                    kKeys, decode / 1000.0, decode / 1e6);
        std::printf(
            "text round trip of it (%zu bytes) vs bare JSON parse+dump of the text: %.1f us vs %.1f us, "
            "ratio %.2f\n",
            fullText().size(), text / 1000.0, json / 1000.0, text / json);
        std::printf(
            "sampleScalar on %d keys vs linear interpolation: %.1f ns vs %.1f ns a sample (%.2f ns a key), "
            "ratio %.2f\n",
            kKeys, sample, lerp, sample / kKeys, sample / lerp);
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
