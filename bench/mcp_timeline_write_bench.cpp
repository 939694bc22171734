// set_showcase_timeline in the real program as an agent calls it over the MCP endpoint: the time
// per lens key at 1,000 and at 30,000 keys, and the time each key adds to a call of one key at
// 10,000 and at 30,000 keys; each pair at most 1.5 apart (a write linear in its keys).
// Needs an X display (run under Xvfb).
#include "support/goal_lines.h"
#include "support/keyed_timeline.h"
#include "support/load_average.h"
#include "support/vireldeck_program.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace vd {
namespace {

using test::VireldeckProgram;

constexpr int kStartCapMs = 90000;
constexpr int kSceneCapMs = 180000;
constexpr int kCallCapMs = 300000;
constexpr int kCalls = 5;

// The median wall time of kCalls writes of a timeline of `keys` lens keys, each changing the
// Showcase (so each is recorded as a step); negative when a call failed.
double medianWriteSeconds(VireldeckProgram& program, const QJsonObject& base, int keys) {
    std::vector<double> seconds;
    for (int i = 0; i < kCalls; ++i) {
        const QJsonObject timeline = test::lensKeyedTimeline(base, keys, i % 2 ? 5.6 : 4.0);
        double took = 0;
        const QJsonObject answer = program.callTool(QStringLiteral("set_showcase_timeline"),
                                                    {{QStringLiteral("timeline"), timeline}}, kCallCapMs, &took);
        if (answer.isEmpty() || answer.value(QStringLiteral("isError")).toBool()) return -1;
        seconds.push_back(took);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void BM_TimelineWritePerKey(benchmark::State& run) {
    for (auto _ : run) {
        VireldeckProgram program(QStringLiteral(VD_VIRELDECK_BINARY));
        program.start();
        if (!program.waitForEndpoint(kStartCapMs) || !program.waitForLog("the 3D scene is on screen", kSceneCapMs)) {
            run.SkipWithError("the program did not come up");
            return;
        }
        const QJsonObject base = program.callTool(QStringLiteral("get_showcase"), {}, kCallCapMs)
                                     .value(QStringLiteral("structuredContent"))
                                     .toObject()
                                     .value(QStringLiteral("timeline"))
                                     .toObject();
        const double one = medianWriteSeconds(program, base, 1);
        const double small = medianWriteSeconds(program, base, 1000);
        const double middle = medianWriteSeconds(program, base, 10000);
        const double large = medianWriteSeconds(program, base, 30000);
        if (one < 0 || small < 0 || middle < 0 || large < 0) {
            run.SkipWithError("a write failed");
            return;
        }
        const double perKeySmall = small / 1000 * 1e6;
        const double perKeyLarge = large / 30000 * 1e6;
        goal(
            "set_showcase_timeline time per lens key at 30000 vs 1000 keys (medians of %d calls, %.0f and %.0f ms): "
            "%.2f us vs %.2f us, ratio %.2f (goal <= 1.5: linear)",
            kCalls, large * 1000, small * 1000, perKeyLarge, perKeySmall, perKeyLarge / perKeySmall);
        // What the keys add over a call of one key, where the call's own cost no longer hides them.
        const double addedMiddle = (middle - one) / 9999 * 1e6;
        const double addedLarge = (large - one) / 29999 * 1e6;
        goal(
            "set_showcase_timeline time each lens key adds at 30000 vs 10000 keys (over %.0f ms for one key): "
            "%.2f us vs %.2f us, ratio %.2f (goal <= 1.5: linear)",
            one * 1000, addedLarge, addedMiddle, addedLarge / std::max(addedMiddle, 1e-3));
    }
    goal("machine: %u hardware threads, load average at the end %s", std::thread::hardware_concurrency(),
         loadAverage().c_str());
}

BENCHMARK(BM_TimelineWritePerKey)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const std::optional<QString> why = vd::test::VireldeckProgram::cannotStart()) {
        std::fprintf(stderr, "mcp_timeline_write_bench: %s\n", qPrintable(*why));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
