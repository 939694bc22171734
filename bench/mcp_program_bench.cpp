// The real program as an AI agent meets it over its MCP endpoint, measured in one run:
// - how soon after the endpoint file appears the first `tools/call` is answered, while the 3D
//   scene is still coming up (goal: within 1 s on a quiet machine);
// - how long `render_appicon_showcase` takes to write an MP4, per second of video, at each
//   resolution it offers (the figures its description states).
// Needs an X display (run under Xvfb).
#include "support/goal_lines.h"
#include "support/load_average.h"
#include "support/vireldeck_program.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace vd {
namespace {

using test::VireldeckProgram;

// Starts the real program in each pass, drives it through tool calls and prints the figures as
// goal lines. Both benchmarks first wait for the endpoint, since no call can be made before it;
// the first then calls at once, while the second also waits for the scene and sets a short clip
// before rendering. A failed step ends its benchmark with an error, so the goal lines that depend
// on that step are not printed.
constexpr int kStartCapMs = 90000;
constexpr int kSceneCapMs = 180000;
// Searched for in the program's log, so it has to match the logged wording exactly.
const QByteArray kSceneShown = "the 3D scene is on screen";
// Takes a copy because it sorts, and needs at least one value. With three values it returns the
// middle one; with an even count it returns the upper of the two middle ones, so 1, 2, 3, 4 gives
// 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_FirstToolCall(benchmark::State& run) {
    std::vector<double> answered;
    std::vector<double> shown;
    for (auto _ : run) {
        VireldeckProgram program(QStringLiteral(VD_VIRELDECK_BINARY));
        program.start();
        if (!program.waitForEndpoint(kStartCapMs)) {
            run.SkipWithError("the endpoint file did not appear");
            return;
        }
        // Filled in by callTool, in seconds: the goal line below multiplies it by 1000 to print
        // milliseconds.
        double took = 0;
        if (program.callTool(QStringLiteral("get_project"), {}, 60000, &took).isEmpty()) {
            run.SkipWithError("the first call was not answered");
            return;
        }
        // Has to be read before the wait below, after which the log contains the text in any case.
        const bool loadingAtAnswer = !program.log().contains(kSceneShown);
        answered.push_back(took);
        if (!program.waitForLog(kSceneShown, kSceneCapMs)) {
            run.SkipWithError("the scene did not come up");
            return;
        }
        // Time from when the endpoint file was seen to now, just after the log line was found,
        // turned from milliseconds into seconds.
        shown.push_back(static_cast<double>(QDateTime::currentMSecsSinceEpoch() - program.endpointSeenAtMs()) / 1000);
        // Only a note: this start still counts in the median. Its own time is already stored, so
        // size() is the number of the current start, counted from 1.
        if (!loadingAtAnswer) goal("start %zu: the scene was on screen before the first answer", answered.size());
    }
    // Failed starts return before this point, so both lists hold a value for each start. The goal
    // is one second, so the median in seconds is also the ratio: 0.4 prints as 400 ms and 0.40.
    const double first = median(answered);
    goal(
        "first tools/call after the endpoint file appears vs the goal (median of %zu starts): %.0f ms vs 1000 ms, "
        "ratio %.2f (goal <= 1); the scene came up %.1f s after the endpoint file",
        answered.size(), first * 1000, first, median(shown));
}

// The Showcase's timeline with `durationMs`, through set_showcase_timeline.
bool setDuration(VireldeckProgram& program, int durationMs) {
    // The whole timeline is fetched and sent back with one setting changed, so the rest of it goes
    // back as it was read.
    QJsonObject timeline = program.callTool(QStringLiteral("get_showcase"), {}, 60000)
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    if (timeline.isEmpty()) return false;
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = durationMs;
    // settings is a copy, so the new duration reaches the timeline only when it is put back here.
    timeline[QStringLiteral("settings")] = settings;
    return !program.callTool(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}, 60000)
                .value(QStringLiteral("isError"))
                .toBool();
}

void BM_VideoPerSecond(benchmark::State& run) {
    constexpr int kClipMs = 1000;
    for (auto _ : run) {
        VireldeckProgram program(QStringLiteral(VD_VIRELDECK_BINARY));
        program.start();
        // The order counts: the endpoint must exist before setDuration can call a tool, and the
        // scene is awaited first so that its loading does not fall into the render time.
        if (!program.waitForEndpoint(kStartCapMs) || !program.waitForLog(kSceneShown, kSceneCapMs) ||
            !setDuration(program, kClipMs)) {
            run.SkipWithError("the program did not come up");
            return;
        }
        double seconds[2] = {0, 0};
        // The flag doubles as the index into seconds: false is 0 for 1080p, true is 1 for 4k.
        for (const bool fourK : {false, true}) {
            const QJsonObject answer = program.callTool(
                QStringLiteral("render_appicon_showcase"),
                {{QStringLiteral("format"), QStringLiteral("mp4")},
                 {QStringLiteral("resolution"), fourK ? QStringLiteral("4k") : QStringLiteral("1080p")}},
                3600000, &seconds[fourK]);
            const QJsonObject written = answer.value(QStringLiteral("structuredContent")).toObject();
            // An answer without a path yields an empty string, for which no file exists, so a
            // refused render ends here too.
            if (!QFile::exists(written.value(QStringLiteral("path")).toString())) {
                run.SkipWithError("the render wrote no file");
                return;
            }
            const QJsonObject size = written.value(QStringLiteral("size")).toObject();
            // The ratio divides the call's time by the clip's length: 12 s for this one-second
            // clip gives 12.0, and for a two-second clip it would give 6.0.
            goal(
                "mp4 through render_appicon_showcase at %s (%dx%d, %d frames) vs the clip: %.1f s vs %.1f s, "
                "ratio %.1f s per second of video",
                fourK ? "4k" : "1080p", size.value(QStringLiteral("width")).toInt(),
                size.value(QStringLiteral("height")).toInt(), written.value(QStringLiteral("frames")).toInt(),
                seconds[fourK], kClipMs / 1000.0, seconds[fourK] / (kClipMs / 1000.0));
        }
    }
    goal("machine: %u hardware threads, load average at the end %s", std::thread::hardware_concurrency(),
         loadAverage().c_str());
}

// The iteration count is fixed because each pass starts a whole program, and three give the median
// a true middle. Real time is used since the work happens in another process, whose CPU time is
// not counted here.
BENCHMARK(BM_FirstToolCall)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_VideoPerSecond)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Checked before any benchmark runs, so a machine that cannot start the program gets one
    // reason on stderr and exit code 1.
    if (const std::optional<QString> why = vd::test::VireldeckProgram::cannotStart()) {
        std::fprintf(stderr, "mcp_program_bench: %s\n", qPrintable(*why));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
