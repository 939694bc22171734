// The device layer's CPU bakes of the generated phone against the Showcase renderer's off-screen
// frame of the same model at the same size (1024 × 576): a bake on all lanes (goal ≤ 1.0×), a
// drag preview (goal ≤ 0.5×), and the supersampled 2048 × 1024 bake, reported. Needs an X display.
#include "engine/render3d/device_bake_plan.h"
#include "engine/render3d/glb_loader.h"
#include "engine/render3d/raster_lanes.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace vd {
namespace {

// The stage is attached at this size and the full bake uses it too, so both sides of the ratio
// cover the same pixels. The labels printed in main spell the sizes out as text and have to change
// with it.
constexpr QSize kFrame(1024, 576);

// Spins this thread's event loop until the task is ready, then takes the result through a small
// coroutine. The task is borrowed, so the caller keeps it alive for the whole call.
template <typename T>
T finish(Task<T>& task) {
    QEventLoop events;
    while (!task.isReady()) events.processEvents(QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_void_v<T>) {
        static_cast<void>([](Task<T>& t) -> Task<void> { co_await t; }(task));
    } else {
        T value{};
        // The coroutine writes into a local that is returned straight afterwards, so the await
        // must complete within this call; that is why readiness is waited for first. The lambda
        // captures nothing because captures would live in the temporary closure, not in the
        // coroutine's frame.
        static_cast<void>([](Task<T>& t, T& out) -> Task<void> { out = co_await t; }(task, value));
        return value;
    }
}

QByteArray phone() {
    QFile file(VD_BENCH_PHONE_GLB);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

// Built on the first call and kept for the process. Each step is finished before the next one
// starts, so the device is loaded into an attached stage and the state is applied to a loaded
// device.
GpuShowcaseBackend* stage() {
    static std::unique_ptr<GpuShowcaseBackend> backend = [] {
        auto made = std::make_unique<GpuShowcaseBackend>();
        Task<ShowcaseRendererAvailability> probe = made->probe();
        finish(probe);
        Task<int> attach = made->attachTexture(QSizeF(kFrame.width(), kFrame.height()));
        finish(attach);
        Task<void> device = made->loadDevice({.id = "phone", .modelBytes = phone()});
        finish(device);
        Task<void> apply = made->apply(ShowcaseRenderState{});
        finish(apply);
        made->setLivePaused(true);
        return made;
    }();
    return backend.get();
}

// The static's initializer serves as a run-once guard. bakeSeconds calls this before starting its
// clock, so parsing and uploading the model stay out of the timing.
void uploadPhone() {
    static const bool uploaded = [] {
        const ScenePtr scene = loadGlbScene(phone());
        RasterLanes::instance().ensureUploaded(
            "phone", "phone", std::make_shared<const LaneUpload>(LaneUpload{RenderScene::fromScene(*scene), nullptr, nullptr}));
        return true;
    }();
    static_cast<void>(uploaded);
}

Camera3D camera() {
    static const Camera3D framed = [] {
        const ScenePtr scene = loadGlbScene(phone());
        return device3dCameraFor(*scene, 35, 0.2, 0, 0.5, 1);
    }();
    return framed;
}

// Wall time from issuing the request to holding the finished frame, event-loop waiting included.
// The request names the model by the same "phone" key the upload used.
double bakeSeconds(QSize size, double ssaa) {
    uploadPhone();
    QElapsedTimer clock;
    clock.start();
    Task<LaneFrame> frame = RasterLanes::instance().render(
        LaneFrameRequest{"phone", camera(), size.width(), size.height(), std::nullopt, false, ssaa, 1, 0});
    const LaneFrame baked = finish(frame);
    // A bake without pixels stops the program, since its time would otherwise enter the sums as a
    // real result.
    if (!baked.rgba) std::abort();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double frameSeconds() {
    ShowcaseViewer* viewer = stage()->viewerForTesting();
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(viewer->renderLive());
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// Sums of seconds over all rounds, including those of the library's shorter trial runs, because
// nothing resets them between calls of the benchmark function.
struct Figures {
    double bake = 0, preview = 0, supersampled = 0, frame = 0;
    int rounds = 0;
} figures;

// Alternating rounds see the same machine load.
void BM_DeviceBakesVsOffscreenFrame(benchmark::State& state) {
    // Unrecorded rounds that absorb the one-time work: building the stage, uploading the model and
    // framing the camera, which is first computed while a bake's clock is running.
    for (int i = 0; i < 3; ++i) frameSeconds(), bakeSeconds(kFrame, 1);
    for (auto _ : state) {
        figures.frame += frameSeconds();
        figures.bake += bakeSeconds(kFrame, 1);
        figures.preview += bakeSeconds(device3dDragBakeSize(kFrame), 1);
        figures.supersampled += bakeSeconds({2048, 1024}, device3dSsaaFactor({2048, 1024}, false));
        ++figures.rounds;
    }
}
// Real time is used because the bake runs on lanes while this thread waits, which its own CPU time
// would not show.
BENCHMARK(BM_DeviceBakesVsOffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(10.0)->UseRealTime();

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const vd::Figures& f = vd::figures;
    // Nothing was recorded, for instance when a command-line filter left the benchmark out, so
    // there is nothing to divide by.
    if (f.rounds == 0) return 0;
    const double n = f.rounds;
    // Averages turn summed seconds into milliseconds: 0.2 s of bakes over 10 rounds prints 20.0
    // ms. Ratios use the raw sums, as both cover the same rounds; against 0.25 s of frames that
    // gives 0.800.
    std::printf("bake 1024x576 on %d lanes vs off-screen frame: %.1f ms vs %.1f ms, ratio %.3f (goal <= 1.0)\n",
                vd::RasterLanes::instance().laneCount(), f.bake / n * 1e3, f.frame / n * 1e3, f.bake / f.frame);
    std::printf("drag preview 384x216 vs off-screen frame 1024x576: %.1f ms vs %.1f ms, ratio %.3f (goal <= 0.5)\n",
                f.preview / n * 1e3, f.frame / n * 1e3, f.preview / f.frame);
    std::printf("supersampled 2048x1024 bake (ssaa 1.5) vs off-screen frame: %.1f ms vs %.1f ms, ratio %.3f (reported)\n",
                f.supersampled / n * 1e3, f.frame / n * 1e3, f.supersampled / f.frame);
    return 0;
}
