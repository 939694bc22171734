// A 6 s, 30 fps, 1080x1920 video export of the starter Showcase (region blur on, the plain
// render quality that is the default) through the GPU renderer and the host's H.264 encoder,
// against rendering and encoding the very same frames alone, in one run. Needs an X display
// (run under Xvfb).
#include "phone_glb_fixture.h"
#include "support/display_bench_main.h"
#include "support/settle_task.h"

#include "framework/channels/binary_messenger.h"
#include "runner/services/video_encoder.h"
#include "runner/services/video_encoder_session.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/showcase/showcase_exporter.h"
#include "services/export/showcase/static_showcase_export_scene.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace vd {
namespace {

using Clock = std::chrono::steady_clock;

struct Bench {
    Bench() {
        BinaryMessenger::link(host, logic);
        ShowcaseRenderer::setBackendFactoryForTesting([] { return std::make_unique<GpuShowcaseBackend>(); });
        test::settle(ShowcaseRenderer::instance().probe());
        timeline = showcaseStarterTimeline(0xFF3A6EA5u, "phone", ShowcasePoseKey{}, 1.0);
        timeline.settings =
            timeline.settings.copyWith({.durationMs = 6000, .fps = 30, .aspect = ShowcaseAspect::portrait9x16});
    }

    QTemporaryDir dir;
    BinaryMessenger host;
    BinaryMessenger logic;
    VideoEncoder hostEncoder{host};
    NativeVideoEncoder encoder{logic};
    VideoExportService video{encoder};
    StaticShowcaseExportScene scene{ShowcaseRenderer::instance(),
                                    ShowcaseDeviceAsset{.id = "phone", .modelBytes = test::phoneGlb()},
                                    ShowcaseBackdropAsset{.id = "wall", .modelBytes = test::backdropGlb()}};
    RendererShowcaseFrameRenderer frames{ShowcaseRenderer::instance()};
    ShowcaseExporter exporter{scene, frames, video};
    ShowcaseTimeline timeline;
    ShowcaseStage stage;
};

Bench& bench() {
    static Bench made;
    return made;
}

std::map<std::string, double> seconds;

void BM_ExportVideo(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto path = test::settle(
            b.exporter.exportVideo(b.timeline, b.stage, std::make_shared<VideoExportCancelToken>(), {}, {},
                                   b.dir.filePath("export.mp4").toStdString(), ShowcaseExportResolution::p1080, false));
        seconds["wall"] = std::chrono::duration<double>(Clock::now() - start).count();
        // SHOWCASE_EXPORT_BENCH_KEEP names a file to keep the video in, to look at it.
        if (const QString keep = qEnvironmentVariable("SHOWCASE_EXPORT_BENCH_KEEP"); path && !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(QString::fromStdString(*path), keep);
        }
    }
}

// The same frames, each rendered (timed) and then encoded straight into a session (timed).
void BM_RenderThenEncodeAlone(benchmark::State& state) {
    Bench& b = bench();
    const QSize size = ShowcaseExporter::sizeOf(b.timeline, ShowcaseExportResolution::p1080);
    const std::vector<int64_t> times = showcaseFrameTimes(b.timeline.settings.durationMs, b.timeline.settings.fps);
    for (auto _ : state) {
        double render = 0;
        double encode = 0;
        VideoEncoderSession session(b.dir.filePath("alone.mp4").toStdString(), size.width(), size.height(),
                                    b.timeline.settings.fps);
        for (size_t i = 0; i < times.size(); ++i) {
            auto start = Clock::now();
            const QByteArray rgba = test::settle(b.exporter.frame(b.timeline, b.stage, times[i], size, false));
            render += std::chrono::duration<double>(Clock::now() - start).count();
            start = Clock::now();
            session.append(reinterpret_cast<const uint8_t*>(rgba.constData()), static_cast<int64_t>(i));
            encode += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const auto start = Clock::now();
        session.finish();
        encode += std::chrono::duration<double>(Clock::now() - start).count();
        seconds["render"] = render;
        seconds["encode"] = encode;
        seconds["frames"] = static_cast<double>(times.size());
    }
}

BENCHMARK(BM_ExportVideo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RenderThenEncodeAlone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double alone = seconds["render"] + seconds["encode"];
        if (alone <= 0 || seconds["wall"] <= 0) return;
        std::printf(
            "export of %.0f frames at 1080x1920 vs render %.2f s + encode %.2f s alone: %.2f s vs %.2f s, "
            "ratio %.3f (goal <= 1.15)\n",
            seconds["frames"], seconds["render"], seconds["encode"], seconds["wall"], alone, seconds["wall"] / alone);
    }
};

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    return vd::runDisplayBenchmarks<vd::GoalReporter>(argc, argv, "showcase_export_bench");
}
