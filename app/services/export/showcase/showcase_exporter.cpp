#include "services/export/showcase/showcase_exporter.h"

#include "core/platform/freed_memory.h"
#include "framework/async/serial_queue.h"
#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/showcase/showcase_region_blur.h"
#include "services/showcase/scene/showcase_evaluator.h"

#include <QColor>

#include <exception>
#include <optional>

namespace vd {
namespace {

SerialQueue& regionBlurThread() {
    static SerialQueue queue;
    return queue;
}

// making's result, once the renderer has let go of what the export held (also on failure).
template <typename T>
Task<T> endingExport(ShowcaseFrameRenderer& renderer, Task<T> making) {
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result = co_await making;
    } catch (...) {
        failure = std::current_exception();
    }
    Task<void> ending = renderer.endExport();
    co_await ending;
    // The export's frames went through the allocator by the hundred; what it keeps of them would
    // hold the program near its peak while it sits idle. Given back on a worker: trimming the
    // heap takes tens of milliseconds.
    WorkerPool::shared().post([] { releaseFreedMemory(); });
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace

QSize ShowcaseExporter::sizeOf(const ShowcaseTimeline& timeline, ShowcaseExportResolution resolution) {
    return showcaseExportSize(timeline.settings.aspect, resolution);
}

Task<QByteArray> ShowcaseExporter::frame(const ShowcaseTimeline& timeline, const ShowcaseStage& stage, int64_t tMs,
                                         QSize size, bool enhancedAntialiasing) {
    if (_design.iconAt) {
        Task<std::optional<QImage>> due = _design.iconAt(tMs);
        if (std::optional<QImage> icon = co_await due) _scene.showIcon(*icon);
    }
    const ShowcaseShot shot = evaluateShowcase(timeline, static_cast<double>(tMs), stage);
    Task<bool> applying = _scene.applyForExport(shot);
    const bool applied = co_await applying;
    if (!applied) throw ShowcaseExportSceneError(_scene.status());
    const ShowcaseQuality quality =
        enhancedAntialiasing ? ShowcaseQuality::exportEnhanced : ShowcaseQuality::exportFast;
    Task<QByteArray> rendering = _renderer.renderFrame(_scene.stateFor(shot), size, quality);
    QByteArray pixels = co_await rendering;
    if (!shot.blurRegion) co_return pixels;
    // On a thread of its own, whose blur still splits its rows across the worker pool.
    Task<QByteArray> blurring = regionBlurThread().run([pixels = std::move(pixels), size, key = *shot.blurRegion] {
        return showcaseRegionBlurred(pixels, size, key);
    });
    co_return co_await blurring;
}

Task<std::string> ShowcaseExporter::exportFrame(ShowcaseTimeline timeline, ShowcaseStage stage, int64_t tMs,
                                                std::string path, ShowcaseExportResolution resolution,
                                                bool enhancedAntialiasing) {
    Task<void> settling = _scene.settled();
    co_await settling;
    const QSize size = sizeOf(timeline, resolution);
    Task<QByteArray> making = endingExport(_renderer, frame(timeline, stage, tMs, size, enhancedAntialiasing));
    QByteArray pixels = co_await making;
    const uint32_t backdrop = evaluateShowcase(timeline, static_cast<double>(tMs), stage).backdropColor;
    Task<QByteArray> encoding = _stills.encodeRgba(std::move(pixels), size.width(), size.height(), _design.metadata,
                                                   QColor::fromRgba(backdrop));
    QByteArray png = co_await encoding;
    // Synced and renamed into place, on a worker: the path holds either its old bytes or the whole still.
    Task<QByteArray> writing = WorkerPool::shared().run(
        [file = QString::fromStdString(path)](QByteArray bytes) {
            writeFileAtomically(file, bytes);
            return QByteArray();
        },
        std::move(png));
    co_await writing;
    co_return path;
}

Task<std::optional<std::string>> ShowcaseExporter::exportVideo(ShowcaseTimeline timeline, ShowcaseStage stage,
                                                               VideoExportCancelTokenPtr cancelToken,
                                                               std::function<void()> onFinishing,
                                                               std::function<void(int, int)> onProgress,
                                                               std::string path, ShowcaseExportResolution resolution,
                                                               bool enhancedAntialiasing) {
    Task<void> settling = _scene.settled();
    co_await settling;
    const QSize size = sizeOf(timeline, resolution);
    std::vector<int64_t> times = showcaseFrameTimes(timeline.settings.durationMs, timeline.settings.fps);
    VideoExportRequest request;
    request.cancelToken = std::move(cancelToken);
    request.fps = timeline.settings.fps;
    request.frameCount = static_cast<int>(times.size());
    request.width = size.width();
    request.height = size.height();
    request.onFinishing = std::move(onFinishing);
    request.onProgress = std::move(onProgress);
    request.outputPath = std::move(path);
    request.frame = [this, timeline = std::move(timeline), stage = std::move(stage), times = std::move(times), size,
                     enhancedAntialiasing](int index) {
        return frame(timeline, stage, times[static_cast<size_t>(index)], size, enhancedAntialiasing);
    };
    Task<std::optional<std::string>> exporting = endingExport(_renderer, _video.exportMp4Rgba(std::move(request)));
    co_return co_await exporting;
}

}  // namespace vd
