// Where the Showcase's export captures wait for the GL thread, measured both ways on this machine:
// (a) the engine on the UI thread, each capture begun there and its read-back's fence polled from
// the event loop, and (b) the same back-end on a renderer thread of its own that owns the engine,
// the UI thread only asking and receiving. For each: the UI thread's longest stall (a 1 ms timer's
// longest gap) over enhanced 1080 × 1920 captures and over live 1280 × 720 frames, the time a
// capture takes and the live loop's frame rate. Needs an X display (run under Xvfb).
#include "phone_glb_fixture.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "support/display_bench_main.h"
#include "support/goal_lines.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace vd {
namespace {

constexpr QSize kExportSize(1080, 1920);
constexpr int kCaptures = 6;
constexpr int kLiveFrames = 24;

// Runs the calling thread's event loop until done() holds.
void spinUntil(const std::function<bool()>& done) {
    QEventLoop events;
    while (!done()) events.processEvents(QEventLoop::WaitForMoreEvents, 50);
}

template <typename T>
T finish(Task<T> task) {
    std::optional<T> value;
    Task<void> waiter = [](Task<T>& awaited, std::optional<T>& out) -> Task<void> { out.emplace(co_await awaited); }(
                                                                        task, value);
    spinUntil([&] { return value.has_value(); });
    return std::move(*value);
}

void finish(Task<void> task) {
    bool done = false;
    Task<void> waiter = [](Task<void>& awaited, bool& out) -> Task<void> {
        co_await awaited;
        out = true;
    }(task, done);
    spinUntil([&] { return done; });
}

// The UI thread's longest stall: the longest gap between ticks of a 1 ms timer, less the 1 ms.
class StallMeter {
  public:
    StallMeter() {
        _ticks.setTimerType(Qt::PreciseTimer);
        _ticks.setInterval(1);
        QObject::connect(&_ticks, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _worstNs = std::max(_worstNs, now - _last);
            _last = now;
        });
    }
    void start() {
        _worstNs = 0;
        _clock.start();
        _last = 0;
        _ticks.start();
    }
    double stopMs() {
        _ticks.stop();
        return std::max(0.0, static_cast<double>(_worstNs) / 1e6 - 1.0);
    }

  private:
    QTimer _ticks;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _worstNs = 0;
};

struct Figures {
    double captureStallMs = 0;
    double captureMs = 0;
    double liveStallMs = 0;
    double liveFps = 0;
};

ShowcaseRenderState stillState() {
    ShowcaseRenderState state;
    state.camera.position = {0.12, 0.06, 0.42};
    return state;
}

void setUp(GpuShowcaseBackend& backend) {
    finish(backend.probe());
    finish(backend.attachTexture(QSizeF(1280, 720)));
    finish(backend.loadBackdrop({.id = "wall", .modelBytes = test::backdropGlb()}));
    finish(backend.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()}));
    finish(backend.apply(stillState()));
}

// Captures as the renderer facade makes them: the live loop paused around each. Milliseconds a capture.
double captures(GpuShowcaseBackend& backend, int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        backend.setLivePaused(true);
        finish(backend.renderEnhancedFrame(stillState(), kExportSize));
        backend.setLivePaused(false);
    }
    finish(backend.endExport());
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / count;
}

// The live loop drawing a change every frame, as a dragged camera makes it: frames a second.
double liveFrames(GpuShowcaseBackend& backend, int count) {
    backend.setLivePaused(false);
    QElapsedTimer clock;
    for (int i = 0; i <= count; ++i) {
        // The first frame waits for the loop to start: not counted.
        if (i == 1) clock.start();
        const int64_t before = backend.frameCount();
        ShowcaseRenderState state = stillState();
        state.camera.position.x += 0.001 * i;
        Task<void> applying = backend.apply(state);
        Task<void> live = backend.renderLive();
        spinUntil([&] { return backend.frameCount() > before; });
    }
    return count / (static_cast<double>(clock.nsecsElapsed()) / 1e9);
}

// (a): everything on the calling (UI) thread.
Figures onTheUiThread() {
    Figures figures;
    auto backend = std::make_unique<GpuShowcaseBackend>();
    setUp(*backend);
    captures(*backend, 1);  // compiles the export's shaders
    liveFrames(*backend, 4);
    StallMeter meter;
    meter.start();
    figures.captureMs = captures(*backend, kCaptures);
    figures.captureStallMs = meter.stopMs();
    meter.start();
    figures.liveFps = liveFrames(*backend, kLiveFrames);
    figures.liveStallMs = meter.stopMs();
    finish(backend->dispose());
    return figures;
}

// (b): the back-end made, driven and disposed on a thread of its own; the UI thread posts each
// job and runs its event loop until the job says it is done.
Figures onARendererThread() {
    Figures figures;
    QThread thread;
    thread.start();
    QObject home;
    home.moveToThread(&thread);
    std::unique_ptr<GpuShowcaseBackend> backend;
    const auto onThread = [&](std::function<void()> job) {
        std::atomic<bool> done = false;
        QMetaObject::invokeMethod(&home, [&] {
            job();
            done = true;
        });
        spinUntil([&] { return done.load(); });
    };
    onThread([&] {
        backend = std::make_unique<GpuShowcaseBackend>();
        setUp(*backend);
        captures(*backend, 1);
        liveFrames(*backend, 4);
    });
    StallMeter meter;
    meter.start();
    onThread([&] { figures.captureMs = captures(*backend, kCaptures); });
    figures.captureStallMs = meter.stopMs();
    meter.start();
    onThread([&] { figures.liveFps = liveFrames(*backend, kLiveFrames); });
    figures.liveStallMs = meter.stopMs();
    onThread([&] {
        finish(backend->dispose());
        backend.reset();
    });
    home.moveToThread(QThread::currentThread());
    thread.quit();
    thread.wait();
    return figures;
}

void BM_CaptureWaitBothWays(benchmark::State& run) {
    Figures ui;
    Figures threaded;
    for (auto _ : run) {
        ui = onTheUiThread();
        threaded = onARendererThread();
    }
    goal(
        "UI thread's longest stall over %d enhanced 1080x1920 captures: fence polled on the UI thread %.1f ms vs "
        "renderer thread %.1f ms, ratio %.2f",
        kCaptures, ui.captureStallMs, threaded.captureStallMs,
        ui.captureStallMs / std::max(threaded.captureStallMs, 0.1));
    goal("time a capture takes: fence polled on the UI thread %.0f ms vs renderer thread %.0f ms, ratio %.2f",
         ui.captureMs, threaded.captureMs, ui.captureMs / threaded.captureMs);
    goal(
        "UI thread's longest stall over %d live 1280x720 frames: live loop on the UI thread %.1f ms vs renderer "
        "thread %.1f ms, ratio %.2f",
        kLiveFrames, ui.liveStallMs, threaded.liveStallMs, ui.liveStallMs / std::max(threaded.liveStallMs, 0.1));
    goal("live loop at 1280x720: on the UI thread %.2f fps vs renderer thread %.2f fps, ratio %.2f", ui.liveFps,
         threaded.liveFps, ui.liveFps / threaded.liveFps);
}
BENCHMARK(BM_CaptureWaitBothWays)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    return vd::runDisplayBenchmarks<vd::GoalReporter>(argc, argv, "showcase_capture_thread_bench");
}
