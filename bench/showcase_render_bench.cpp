// Frames per second of the Showcase's live loop at 1280x720 (device model with the screen
// material, backdrop, post-processing, shadows, read-back) against drawing the same view
// straight through Filament in the same run. Needs an X display (run under Xvfb).
#include "phone_glb_fixture.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <QEventLoop>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

void BM_LiveLoop(benchmark::State& state) {
    GpuShowcaseBackend* backend = stage();
    backend->setLivePaused(false);
    QEventLoop events;
    for (auto _ : state) {
        // A change every frame keeps the loop live, as a dragged camera does.
        const int64_t before = backend->frameCount();
        Task<void> live = backend->renderLive();
        while (backend->frameCount() == before) events.processEvents(QEventLoop::WaitForMoreEvents);
    }
    backend->setLivePaused(true);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveLoop)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

void BM_RawFilament(benchmark::State& state) {
    GpuShowcaseBackend* backend = stage();
    backend->setLivePaused(true);
    ShowcaseViewer* viewer = backend->viewerForTesting();
    for (auto _ : state) benchmark::DoNotOptimize(viewer->renderLive());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawFilament)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) _ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double live = _ms["BM_LiveLoop/min_time:4.000/real_time"];
        const double raw = _ms["BM_RawFilament/min_time:4.000/real_time"];
        if (live <= 0 || raw <= 0) return;
        std::printf("live loop vs raw Filament at 1280x720: %.1f fps vs %.1f fps, ratio %.3f (goal >= 0.9)\n",
                    1000.0 / live, 1000.0 / raw, raw / live);
    }

  private:
    std::map<std::string, double> _ms;
};

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (!vd::showcaseDisplayAvailable()) {
        std::fprintf(stderr, "showcase_render_bench needs an X display (run under Xvfb)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
