// How long a viewport pick takes on the heaviest shipped model (the laptop, with its keyboard),
// against the 100 ms after which a pick that has no answer yet renders again: a pick must answer
// well inside the first interval. Needs an X display (run under Xvfb).
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "support/display_bench_main.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

GpuShowcaseBackend* stage() {
    static std::unique_ptr<GpuShowcaseBackend> backend = [] {
        auto made = std::make_unique<GpuShowcaseBackend>();
        Task<ShowcaseRendererAvailability> probe = made->probe();
        finish(probe);
        made->setLivePaused(true);
        Task<int> attach = made->attachTexture(QSizeF(1280, 720));
        finish(attach);
        QFile file(QStringLiteral(VD_SHOWCASE_MODELS_DIR "/macbook_pro.glb"));
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        // Loaded as a plain model: picking does not depend on the lid rig.
        Task<void> device = made->loadDevice({.id = "laptop", .modelBytes = file.readAll()});
        finish(device);
        ShowcaseRenderState state;
        state.camera.position = {0.25, 0.3, 0.55};
        state.camera.target = {0, 0.08, 0};
        Task<void> apply = made->apply(state);
        finish(apply);
        return made;
    }();
    return backend.get();
}

double g_pickMs = 0;

void BM_PickLaptop(benchmark::State& state) {
    GpuShowcaseBackend* backend = stage();
    int hits = 0;
    for (auto _ : state) {
        Task<std::optional<ShowcasePick>> pick = backend->pick(QPointF(640, 400));
        hits += finish(pick).has_value() ? 1 : 0;
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PickLaptop)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) g_pickMs = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (g_pickMs <= 0) return;
        std::printf(
            "pick on the laptop model vs the 100 ms re-render interval: %.2f ms vs 100 ms, ratio %.3f "
            "(goal <= 0.25)\n",
            g_pickMs, g_pickMs / 100.0);
    }
};

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    return vd::runDisplayBenchmarks<vd::GoalReporter>(argc, argv, "showcase_pick_bench");
}
