// Enhanced export frames on the real scene (local assets, the starter and three templates) at
// 1080x1920, all measured in one run:
// - the enhanced frame against the plain one (goal: ratio <= 2.5) and against eight jittered
//   captures averaged in linear light, the enhanced path before it was made cheaper, by SSIM
//   (goal: >= 0.995 on each template);
// - where a capture's time goes (shadows, ambient occlusion, depth of field, bloom, the rest);
// - the starter's whole 6.5 s video, enhanced through the MCP render tool of the real program
//   against the same clip's plain export (goal: ratio <= 3).
// Needs an X display (run under Xvfb). SHOWCASE_ENHANCED_BENCH_DIR names a folder to keep the
// frames in, to look at them.
#include "support/display_bench_main.h"
#include "support/goal_lines.h"
#include "support/settle_task.h"
#include "support/showcase_display_fixture.h"
#include "support/vireldeck_program.h"

#include "core/config/preference_store_provider.h"
#include "framework/channels/binary_messenger.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "runner/services/video_encoder.h"
#include "services/export/image/showcase_resolve.h"
#include "services/export/showcase/driver_showcase_export_scene.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/showcase/showcase_exporter.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_jitter.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/video/native_video_encoder.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <filament/Camera.h>
#include <filament/View.h>
#include <nlohmann/json.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vd {
namespace {

using Clock = std::chrono::steady_clock;
using test::settle;

constexpr uint32_t kStarterBackdrop = 0xFF3A6EA5u;
const char* const kDevice = "phone_island";

QImage paintedIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&icon);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, QColor(0xFF, 0x8A, 0x1F));
    gradient.setColorAt(1, QColor(0xE0, 0x30, 0x50));
    painter.fillRect(icon.rect(), gradient);
    return icon;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The mean SSIM of the three colour channels (Gaussian window 11, sigma 1.5), as Wang et al.
double ssim(const QByteArray& a, const QByteArray& b, QSize size) {
    const cv::Mat x(size.height(), size.width(), CV_8UC4, const_cast<char*>(a.constData()));
    const cv::Mat y(size.height(), size.width(), CV_8UC4, const_cast<char*>(b.constData()));
    std::vector<cv::Mat> xs;
    std::vector<cv::Mat> ys;
    cv::split(x, xs);
    cv::split(y, ys);
    constexpr double c1 = 6.5025;
    constexpr double c2 = 58.5225;
    double total = 0;
    for (int channel = 0; channel < 3; ++channel) {
        cv::Mat i1;
        cv::Mat i2;
        xs[channel].convertTo(i1, CV_64F);
        ys[channel].convertTo(i2, CV_64F);
        const auto blur = [](const cv::Mat& in) {
            cv::Mat out;
            cv::GaussianBlur(in, out, cv::Size(11, 11), 1.5);
            return out;
        };
        const cv::Mat mu1 = blur(i1);
        const cv::Mat mu2 = blur(i2);
        const cv::Mat mu1mu2 = mu1.mul(mu2);
        const cv::Mat mu1sq = mu1.mul(mu1);
        const cv::Mat mu2sq = mu2.mul(mu2);
        const cv::Mat s1 = blur(i1.mul(i1)) - mu1sq;
        const cv::Mat s2 = blur(i2.mul(i2)) - mu2sq;
        const cv::Mat s12 = blur(i1.mul(i2)) - mu1mu2;
        cv::Mat numerator = (2 * mu1mu2 + c1).mul(2 * s12 + c2);
        cv::Mat denominator = (mu1sq + mu2sq + c1).mul(s1 + s2 + c2);
        cv::Mat map;
        cv::divide(numerator, denominator, map);
        total += cv::mean(map)[0];
    }
    return total / 3;
}

void keep(const QByteArray& rgba, QSize size, const std::string& name) {
    const QString folder = qEnvironmentVariable("SHOWCASE_ENHANCED_BENCH_DIR");
    if (folder.isEmpty()) return;
    QImage(reinterpret_cast<const uchar*>(rgba.constData()), size.width(), size.height(), QImage::Format_RGBA8888)
        .save(QDir(folder).filePath(QString::fromStdString(name) + ".png"));
}

// The process's renderer on a GPU back-end the benchmarks can reach.
ShowcaseRenderer& gpuRenderer(GpuShowcaseBackend*& backend) {
    ShowcaseRenderer::setBackendFactoryForTesting([&backend] {
        auto made = std::make_unique<GpuShowcaseBackend>();
        backend = made.get();
        return made;
    });
    ShowcaseRenderer& renderer = ShowcaseRenderer::instance();
    settle(renderer.probe());
    return renderer;
}

struct Stage {
    Stage() {
        BinaryMessenger::link(host, logic);
        catalog = settle(providers.future(showcaseReadyCatalogProvider));
        std::optional<ShowcaseSceneLease> leased = settle(showcaseSceneLease(providers));
        if (!leased || !leased->driver) throw std::runtime_error("no scene");
        lease = *leased;
        const ShowcaseCatalogEntry* entry = catalog[kDevice];
        const ShowcasePoseKey rest = showcaseRestPose(entry, showcaseFloorYOf(catalog.entries()));
        const double scale = showcaseTemplateDeviceScale(catalog.entries(), kDevice);
        starter = showcaseStarterTimeline(kStarterBackdrop, kDevice, rest, scale);
        stage = showcaseStageInCatalog(catalog.entries(), *entry, starter.settings.iconPlacement);
        timelines.emplace_back("starter", starter);
        for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
            if (timelines.size() == 4) break;
            if (!templ.supportsDevice(kDevice, false)) continue;
            timelines.emplace_back(templ.id, showcaseApplyTemplate(starter, templ, rest, scale));
        }
    }

    // The timeline's scene at its middle, applied for export, and its render state.
    ShowcaseRenderState poseAtMiddle(const ShowcaseTimeline& timeline) {
        const ShowcaseShot shot = evaluateShowcase(timeline, timeline.settings.durationMs / 2.0, stage);
        if (!settle(lease.driver->applyScene(shot, true))) throw std::runtime_error("the scene did not apply");
        return lease.driver->stateFor(shot);
    }

    GpuShowcaseBackend* backend = nullptr;
    ShowcaseRenderer& renderer = gpuRenderer(backend);
    BinaryMessenger host;
    BinaryMessenger logic;
    VideoEncoder hostEncoder{host};
    QTemporaryDir dir;
    ProviderContainer providers{[this] {
        std::vector<Override> overrides = showcaseDisplayOverrides(paintedIcon);
        overrides.push_back(preferenceStoreProvider.overrideWithValue(
            std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>())));
        overrides.push_back(showcaseHostMessengerProvider.overrideWithValue(&logic));
        return overrides;
    }()};
    ShowcaseAssetCatalog catalog;
    ShowcaseSceneLease lease;
    ShowcaseTimeline starter;
    ShowcaseStage stage;
    std::vector<std::pair<std::string, ShowcaseTimeline>> timelines;
    RendererShowcaseFrameRenderer frames{renderer};
};

Stage& stage() {
    static Stage made;
    return made;
}

const QSize kSize(1080, 1920);
// The enhanced path before it was made cheaper: eight jittered captures averaged in linear light.
QByteArray eightCaptures(const ShowcaseRenderState& state) {
    const std::vector<QByteArray> captures =
        settle(ShowcaseRenderer::instance().renderJitteredFrames(state, kSize, showcaseJitterOffsets(kSize)));
    return showcaseResolveSamples(captures);
}

// The frame the enhanced path drew before it was made cheaper: without focus blur, one capture at
// twice the size averaged 2 x 2 in linear light.
QByteArray supersampled(const ShowcaseRenderState& state) {
    const QByteArray large = settle(ShowcaseRenderer::instance().renderFrame(state, kSize * 2));
    return showcaseDownsample(large, kSize.width() * 2, kSize.height() * 2, 2);
}

void BM_EnhancedFrame(benchmark::State& run) {
    Stage& s = stage();
    double plain = 0;
    double enhanced = 0;
    double before = 0;
    double sharpPlain = 0;
    double sharpEnhanced = 0;
    double sharpBefore = 0;
    for (auto _ : run) {
        for (const auto& [name, timeline] : s.timelines) {
            ShowcaseTimeline sharp = timeline;
            sharp.settings.blurMode = ShowcaseBlurMode::off;
            for (const bool blurred : {true, false}) {
                const ShowcaseRenderState state = s.poseAtMiddle(blurred ? timeline : sharp);
                // Warm: the first capture of a scene compiles its shaders.
                settle(s.frames.renderFrame(state, kSize, ShowcaseQuality::exportFast));
                QByteArray p;
                QByteArray e;
                QByteArray r;
                const double plainTook =
                    secondsOf([&] { p = settle(s.frames.renderFrame(state, kSize, ShowcaseQuality::exportFast)); });
                const double enhancedTook =
                    secondsOf([&] { e = settle(s.frames.renderFrame(state, kSize, ShowcaseQuality::exportEnhanced)); });
                const double beforeTook = secondsOf([&] { r = blurred ? eightCaptures(state) : supersampled(state); });
                settle(s.frames.endExport());
                (blurred ? plain : sharpPlain) += plainTook;
                (blurred ? enhanced : sharpEnhanced) += enhancedTook;
                (blurred ? before : sharpBefore) += beforeTook;
                const std::string kept = name + (blurred ? "" : "_sharp");
                keep(p, kSize, kept + "_plain");
                keep(e, kSize, kept + "_enhanced");
                keep(r, kSize, kept + (blurred ? "_eight" : "_supersampled"));
                const double score = ssim(e, r, kSize);
                goal("%s%s: SSIM of the enhanced frame against %s %.4f (plain frame %.4f), ratio %.4f (goal >= 0.995)",
                     name.c_str(), blurred ? " with focus blur" : " without blur",
                     blurred ? "eight jittered captures" : "the frame supersampled 2 x 2", score, ssim(p, r, kSize),
                     score);
            }
        }
    }
    const double frames = static_cast<double>(s.timelines.size() * run.iterations());
    goal("enhanced frame vs plain frame at 1080x1920 with focus blur: %.0f ms vs %.0f ms, ratio %.2f (goal <= 2.5)",
         1000 * enhanced / frames, 1000 * plain / frames, enhanced / plain);
    goal("enhanced frame vs plain frame at 1080x1920 without blur: %.0f ms vs %.0f ms, ratio %.2f (goal <= 2.5)",
         1000 * sharpEnhanced / frames, 1000 * sharpPlain / frames, sharpEnhanced / sharpPlain);
    goal("before: eight jittered captures vs plain frame with focus blur: %.0f ms vs %.0f ms, ratio %.2f",
         1000 * before / frames, 1000 * plain / frames, before / plain);
    goal("before: supersampled 2 x 2 vs plain frame without blur: %.0f ms vs %.0f ms, ratio %.2f",
         1000 * sharpBefore / frames, 1000 * sharpPlain / frames, sharpBefore / sharpPlain);
}

// One capture of the starter's frame with the export's settings, then with one part left out
// at a time; the view is put back afterwards.
void BM_CaptureBreakdown(benchmark::State& run) {
    Stage& s = stage();
    const ShowcaseRenderState state = s.poseAtMiddle(s.starter);
    ShowcaseViewer& viewer = *s.backend->viewerForTesting();
    filament::View& view = viewer.view();
    settle(s.backend->apply(state));
    viewer.camera().setLensProjection(state.camera.focalLengthMm, double(kSize.width()) / kSize.height(), 0.01, 50);
    const auto liveAo = view.getAmbientOcclusionOptions();
    const auto liveDof = view.getDepthOfFieldOptions();
    const auto liveBloom = view.getBloomOptions();
    const auto liveTaa = view.getTemporalAntiAliasingOptions();
    const auto liveAa = view.getAntiAliasing();
    auto exportAo = liveAo;
    exportAo.resolution = 1;
    exportAo.quality = filament::View::QualityLevel::HIGH;
    auto dof = liveDof;
    dof.cocScale = static_cast<float>(state.lens.dofScale);
    dof.maxBackgroundCOC = dof.maxForegroundCOC = 0;
    auto noTaa = liveTaa;
    noTaa.enabled = false;
    const auto exportSettings = [&] {
        view.setAmbientOcclusionOptions(exportAo);
        view.setDepthOfFieldOptions(dof);
        view.setBloomOptions(liveBloom);
        view.setTemporalAntiAliasingOptions(noTaa);
        view.setAntiAliasing(filament::View::AntiAliasing::FXAA);
        view.setShadowingEnabled(true);
        view.setPostProcessingEnabled(true);
        view.setSampleCount(2);
    };
    struct Variant {
        const char* name;
        std::function<void()> change;
        double seconds = 0;
    };
    std::vector<Variant> variants = {
        {"export settings", [] {}},
        {"no shadows", [&] { view.setShadowingEnabled(false); }},
        {"no ambient occlusion",
         [&] {
             auto off = exportAo;
             off.enabled = false;
             view.setAmbientOcclusionOptions(off);
         }},
        {"no depth of field",
         [&] {
             auto off = dof;
             off.enabled = false;
             view.setDepthOfFieldOptions(off);
         }},
        {"no bloom",
         [&] {
             auto off = liveBloom;
             off.enabled = false;
             view.setBloomOptions(off);
         }},
        {"no FXAA", [&] { view.setAntiAliasing(filament::View::AntiAliasing::NONE); }},
        {"MSAA 4", [&] { view.setSampleCount(4); }},
        {"no post-processing", [&] { view.setPostProcessingEnabled(false); }},
    };
    constexpr int kRounds = 3;
    for (auto _ : run) {
        for (int round = 0; round < kRounds + 1; ++round) {
            for (Variant& variant : variants) {
                exportSettings();
                variant.change();
                const double took = secondsOf(
                    [&] { benchmark::DoNotOptimize(settle(viewer.awaitExport(viewer.beginExport(1080, 1920)))); });
                // The first round compiles each variant's shaders.
                if (round > 0) variant.seconds += took;
            }
        }
    }
    exportSettings();
    view.setAmbientOcclusionOptions(liveAo);
    view.setDepthOfFieldOptions(liveDof);
    view.setTemporalAntiAliasingOptions(liveTaa);
    view.setAntiAliasing(liveAa);
    settle(viewer.endExport());
    const double rounds = static_cast<double>(kRounds * run.iterations());
    const double full = variants.front().seconds / rounds;
    for (const Variant& variant : variants)
        goal("capture breakdown at 1080x1920, %s: %.1f ms vs %.1f ms with everything, ratio %.2f", variant.name,
             1000 * variant.seconds / rounds, 1000 * full, variant.seconds / rounds / full);
    std::vector<QByteArray> captures(8, QByteArray(kSize.width() * kSize.height() * 4, char(90)));
    const double resolve = secondsOf([&] { benchmark::DoNotOptimize(showcaseResolveSamples(captures)); });
    goal("resolving eight 1080x1920 captures on one thread: %.1f ms vs %.1f ms a capture, ratio %.2f", 1000 * resolve,
         1000 * full, resolve / full);
}

// The starter's 6.5 s video at 1080p as an agent gets it, enhanced, through the MCP render tool
// of the real program, against the same clip's plain export through the exporter and the host's
// encoder here.
void BM_StarterVideo(benchmark::State& run) {
    Stage& s = stage();
    NativeVideoEncoder encoder{s.logic};
    VideoExportService video{encoder};
    DriverShowcaseExportScene scene{*s.lease.driver};
    ShowcaseExporter exporter{scene, s.frames, video};
    double plain = 0;
    double throughMcp = 0;
    ShowcaseTimeline clip;
    for (auto _ : run) {
        test::VireldeckProgram program(QStringLiteral(VD_VIRELDECK_BINARY));
        program.start();
        if (!program.waitForEndpoint(90000) || !program.waitForLog("the 3D scene is on screen", 180000)) {
            run.SkipWithError("the program did not come up");
            return;
        }
        const QJsonObject showcase = program.callTool(QStringLiteral("get_showcase"), {}, 60000);
        const QByteArray timeline = QJsonDocument(showcase.value(QStringLiteral("structuredContent"))
                                                      .toObject()
                                                      .value(QStringLiteral("timeline"))
                                                      .toObject())
                                        .toJson(QJsonDocument::Compact);
        clip = ShowcaseTimeline::fromJson(Json::parse(timeline.toStdString()));
        const QJsonObject answer =
            program.callTool(QStringLiteral("render_appicon_showcase"),
                             {{QStringLiteral("format"), QStringLiteral("mp4")}}, 3600000, &throughMcp);
        if (!QFile::exists(answer.value(QStringLiteral("structuredContent")).toObject().value("path").toString())) {
            run.SkipWithError("the render tool wrote no file");
            return;
        }
        plain = secondsOf([&] {
            settle(exporter.exportVideo(clip, s.stage, std::make_shared<VideoExportCancelToken>(), {}, {},
                                        s.dir.filePath("plain.mp4").toStdString(), ShowcaseExportResolution::p1080,
                                        false));
        });
    }
    const int frames = static_cast<int>(showcaseFrameTimes(clip.settings.durationMs, clip.settings.fps).size());
    goal(
        "the starter's %.1f s video (%d frames) at 1080p, enhanced through MCP vs plain: %.1f s vs %.1f s, "
        "ratio %.2f (goal <= 3)",
        clip.settings.durationMs / 1000.0, frames, throughMcp, plain, throughMcp / plain);
}

BENCHMARK(BM_EnhancedFrame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CaptureBreakdown)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_StarterVideo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    // The templates' local assets are read from the source tree this program was built from.
    if (!qEnvironmentVariableIsSet("VD_SOURCE_ROOT")) qputenv("VD_SOURCE_ROOT", VD_BENCH_SOURCE_ROOT);
    return vd::runDisplayBenchmarks<vd::GoalReporter, QApplication>(argc, argv, "showcase_enhanced_bench");
}
