// The Showcase inspector makes its cards anew when what they show at the playhead changes, so
// during playback of a moving camera it rebuilds the Camera tab once per displayed frame. Measures
// a full rebuild (every tab, a foldable in region blur) and one playback step (only the shown
// Camera tab is made anew), and prints the step against the full rebuild and against a 60 Hz frame.
#include "support/recording_reporter.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/inspector/showcase_inspector.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

namespace vd {
namespace {

struct Setup {
    ProviderContainer providers{{preferenceStoreProvider.overrideWithValue(
                                     std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>())),
                                 showcaseLatestCatalogProvider.overrideWithValue(std::optional<ShowcaseAssetCatalog>(
                                     ShowcaseAssetCatalog::bundledFrom(VD_BENCH_SHOWCASE_CATALOG)))}};
    std::unique_ptr<ShowcaseInspector> inspector;

    Setup() {
        ShowcaseTimeline showcase;
        showcase.settings.deviceId = "phone_duo";
        showcase.settings.blurMode = ShowcaseBlurMode::region;
        ShowcaseOrbitKey turned;
        turned.yawDeg = 90;
        showcase =
            showcaseWithKeyframe(showcase, ShowcaseTrackId::camera, {0, ShowcaseOrbitKey{}, ShowcaseEasing::ease()});
        showcase = showcaseWithKeyframe(showcase, ShowcaseTrackId::camera, {6000, turned, ShowcaseEasing::ease()});
        providers.notifier(appIconStudioProvider).setShowcase(showcase);
        providers.notifier(showcaseWorkspaceProvider).open("s");
        providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::camera);
        inspector = std::make_unique<ShowcaseInspector>(providers);
        inspector->resize(ShowcaseInspector::kWidth, 900);
    }
};

void fullRebuild(benchmark::State& state) {
    Setup setup;
    int64_t t = 0;
    for (auto _ : state) {
        setup.providers.notifier(showcaseWorkspaceProvider).advanceTo(t = (t + 17) % 6000);
        setup.inspector->rebuildNow();
    }
}

void playbackStep(benchmark::State& state) {
    Setup setup;
    setup.providers.notifier(showcaseWorkspaceProvider).play();
    QCoreApplication::processEvents();
    int64_t t = 0;
    for (auto _ : state) {
        setup.providers.notifier(showcaseWorkspaceProvider).advanceTo(t = (t + 17) % 6000);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(fullRebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(playbackStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto full = reporter.times.find("fullRebuild/min_time:2.000/real_time");
    const auto step = reporter.times.find("playbackStep/min_time:2.000/real_time");
    if (full != reporter.times.end() && step != reporter.times.end()) {
        std::printf("inspector playback step (Camera tab) vs full rebuild: %.2f ms vs %.2f ms, ratio %.2f\n",
                    step->second, full->second, step->second / full->second);
        std::printf("inspector playback step vs 60 Hz frame: %.2f ms vs 16.67 ms, ratio %.2f\n", step->second,
                    step->second / (1000.0 / 60.0));
    }
    benchmark::Shutdown();
    return 0;
}
