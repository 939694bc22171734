// Frames per second of the Showcase's live loop at 1280x720 (device model with the screen
// material, backdrop, post-processing, shadows, read-back) against drawing the same view
// straight through Filament, in alternating rounds of the same run. Needs an X display (run under Xvfb).
#include "phone_glb_fixture.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "support/display_bench_main.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace vd {
namespace {

template <typename T>
T finish(Task<T>& task) {
    QEventLoop events;
    while (!task.isReady()) events.processEvents(QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_void_v<T>) {
        static_cast<void>([](Task<T>& t) -> Task<void> { co_await t; }(task));
    } else {
        T value{};
        static_cast<void>([](Task<T>& t, T& out) -> Task<void> { out = co_await t; }(task, value));
        return value;
    }
}

// One backend for both benchmarks, so both draw the very same scene, view and swap chain.
GpuShowcaseBackend* stage() {
    static std::unique_ptr<GpuShowcaseBackend> backend = [] {
        auto made = std::make_unique<GpuShowcaseBackend>();
        Task<ShowcaseRendererAvailability> probe = made->probe();
        finish(probe);
        Task<int> attach = made->attachTexture(QSizeF(1280, 720));
        finish(attach);
        Task<void> backdrop = made->loadBackdrop({.id = "wall", .modelBytes = test::backdropGlb()});
        finish(backdrop);
        Task<void> device = made->loadDevice({.id = "phone", .modelBytes = test::phoneGlb()});
        finish(device);
        ShowcaseRenderState state;
        state.camera.position = {0.12, 0.06, 0.42};
        Task<void> apply = made->apply(state);
        finish(apply);
        return made;
    }();
    return backend.get();
}

// One live-loop frame: a change, as a dragged camera makes every frame, and the wait for its draw.
void liveFrame(GpuShowcaseBackend& backend, QEventLoop& events) {
    const int64_t before = backend.frameCount();
    Task<void> live = backend.renderLive();
    while (backend.frameCount() == before) events.processEvents(QEventLoop::WaitForMoreEvents);
}

// The machine's load drifts over seconds; short alternating rounds of both ways of drawing see
// the same load, so the ratio compares the loops rather than the moments they ran in.
void BM_LiveLoopVsRawFilament(benchmark::State& state) {
    constexpr int kWarmUpFrames = 8;
    constexpr int kFramesPerRound = 3;
    GpuShowcaseBackend* backend = stage();
    ShowcaseViewer* viewer = backend->viewerForTesting();
    QEventLoop events;
    backend->setLivePaused(false);
    for (int i = 0; i < kWarmUpFrames; ++i) liveFrame(*backend, events);
    backend->setLivePaused(true);
    for (int i = 0; i < kWarmUpFrames; ++i) benchmark::DoNotOptimize(viewer->renderLive());
    double liveSeconds = 0;
    double rawSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        backend->setLivePaused(false);
        // The first live frame of a round waits for the loop to start again: not counted.
        liveFrame(*backend, events);
        clock.start();
        for (int i = 0; i < kFramesPerRound; ++i) liveFrame(*backend, events);
        liveSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
        backend->setLivePaused(true);
        clock.restart();
        for (int i = 0; i < kFramesPerRound; ++i) benchmark::DoNotOptimize(viewer->renderLive());
        rawSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
        frames += kFramesPerRound;
    }
    state.counters["live_fps"] = static_cast<double>(frames) / liveSeconds;
    state.counters["raw_fps"] = static_cast<double>(frames) / rawSeconds;
}
BENCHMARK(BM_LiveLoopVsRawFilament)->Unit(benchmark::kMillisecond)->MinTime(20.0)->UseRealTime();

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const auto live = run.counters.find("live_fps");
            const auto raw = run.counters.find("raw_fps");
            if (live == run.counters.end() || raw == run.counters.end()) continue;
            _liveFps = live->second.value;
            _rawFps = raw->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (_liveFps <= 0 || _rawFps <= 0) return;
        std::printf("live loop vs raw Filament at 1280x720: %.2f fps vs %.2f fps, ratio %.3f (goal >= 0.9)\n", _liveFps,
                    _rawFps, _liveFps / _rawFps);
    }

  private:
    double _liveFps = 0;
    double _rawFps = 0;
};

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    return vd::runDisplayBenchmarks<vd::GoalReporter>(argc, argv, "showcase_render_bench");
}
