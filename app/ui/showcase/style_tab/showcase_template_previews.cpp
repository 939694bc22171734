/*
 * Finds the picture of a template by trying the cheapest source first: the pictures in memory, the
 * shipped asset, the cache folder, and last a fresh render. File reads, decoding and JPEG writing
 * go to the worker pool, while the lookup itself is a coroutine that keeps its state in function
 * statics. Those statics have no lock, so the lookup must run and resume on one thread. A fresh
 * render passes through a provider, waits for the live scene, and is scaled and stored before it
 * is remembered.
 */
#include "ui/showcase/style_tab/showcase_template_previews.h"

#include "engine/image/decode/srgb_decode.h"
#include "framework/assets/asset_paths.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_still_render.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/showcase/style_tab/showcase_template_apply.h"
#include "ui/showcase/style_tab/showcase_template_preview_frame.h"

#include <QCoro/QCoroTimer>

#include <QBuffer>
#include <QDateTime>
#include <QStandardPaths>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <variant>

namespace vd {
namespace {

constexpr int kPreviewWidth = 480;
constexpr std::int64_t kMaxPreviewBytes = 16 * 1024 * 1024;

Executor onWorker() {
    return workerPoolExecutor();
}

// On a worker. Only a regular file is read, so a pipe or device put in the cache holds nothing.
std::optional<QImage> readPreviewNow(const QString& path) {
    OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(path.toStdString()), kMaxPreviewBytes);
    const auto* file = std::get_if<OutsideFile>(&opened);
    // A path that did not open as a file and a picture that fails to decode both come back as
    // none, which sends the lookup on to its next source.
    if (!file) return std::nullopt;
    try {
        const std::string read = file->readAll();
        const QByteArray bytes(read.data(), static_cast<qsizetype>(read.size()));
        // The size is asked for before the decode, so bytes without a usable size stop here.
        const QSize size = decodedSizeOf(bytes);
        if (!size.isValid() || size.isEmpty()) return std::nullopt;
        DecodeOptions options;
        options.maxPixels = 40'000'000;
        // Pictures are only ever shrunk: one 1920 wide is decoded at 480, one 320 wide keeps its
        // size.
        if (size.width() > kPreviewWidth) options.targetWidth = kPreviewWidth;
        return decodeImageSrgbSync(bytes, options);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The path is taken by value, so the coroutine and the worker's closure each own a copy while the
// caller is suspended.
Task<std::optional<QImage>> readPreview(QString path) {
    OffThreadAwaiter<std::optional<QImage>> reading(onWorker(), [path] { return readPreviewNow(path); });
    co_return co_await reading;
}

// On a worker: the picture at its stored width, written whole or not at all. Whatever stood at the
// path (a pipe, a device) is replaced, never opened.
QImage storePreviewNow(const QImage& image, const QString& folder, const QString& path) {
    const QImage scaled =
        image.width() > kPreviewWidth ? image.scaledToWidth(kPreviewWidth, Qt::SmoothTransformation) : image;
    try {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // This throw lands in the catch below, so a failed encoding is logged the same way as a
        // failed write.
        if (!buffer.open(QIODevice::WriteOnly) || !scaled.save(&buffer, "JPG", 88))
            throw std::runtime_error("it could not be encoded");
        std::filesystem::create_directories(folder.toStdString());
        writeFileAtomically(path, jpeg);
    } catch (const std::exception& error) {
        logFailure("[showcase]", "template preview: could not store it", error);
    }
    // Returned even when storing failed: the picture still serves this process, and a later one
    // has to render it again.
    return scaled;
}

Task<QImage> storePreview(QImage image, QString folder, QString path) {
    OffThreadAwaiter<QImage> storing(onWorker(), [image = std::move(image), folder, path] {
        return storePreviewNow(image, folder, path);
    });
    co_return co_await storing;
}

// Pictures by template id, kept until the process ends. Only pictures that exist are entered, so a
// failure is never remembered here.
std::map<std::string, QImage>& loaded() {
    static std::map<std::string, QImage> pictures;
    return pictures;
}

// The screen shows its own scene: the live driver is ready and the renderer has drawn a frame.
bool liveSceneShown() {
    ShowcaseLiveScene* live = ShowcaseLiveSceneRegistry::instance().live();
    return live && live->liveDriver() && live->liveDriver()->status() == ShowcaseSceneStatus::ready &&
           !ShowcaseRenderer::instance().liveImage().isNull();
}

// Each render holds the UI thread: none before the screen shows its scene, and a breath before
// each one so the screen keeps answering. None when the screen goes or its scene never shows.
Task<std::optional<QImage>> renderOnceTheScreenShows(ProviderContainer& providers, ShowcaseTemplate templ) {
    const std::chrono::milliseconds breath(150);
    // 400 breaths of 150 ms make a wait of about 60 s before giving up.
    constexpr int kMostBreaths = 400;
    for (int waited = 0; !liveSceneShown(); ++waited) {
        if (!ShowcaseLiveSceneRegistry::instance().live() || waited >= kMostBreaths) co_return std::nullopt;
        co_await QCoro::sleepFor(breath);
    }
    co_await QCoro::sleepFor(breath);
    Task<std::optional<QImage>> rendering = showcaseRenderTemplatePreview(providers, std::move(templ));
    co_return co_await rendering;
}

}  // namespace

const Provider<ShowcaseTemplatePreviewRender> showcaseTemplatePreviewRenderProvider([](Ref&) {
    return ShowcaseTemplatePreviewRender(renderOnceTheScreenShows);
});

std::optional<ShowcaseTemplatePreviewShot> showcaseTemplatePreviewShot(ProviderContainer& providers,
                                                                       const ShowcaseTemplate& templ) {
    const std::string device = templ.deviceId ? *templ.deviceId : templ.foldable ? "phone_duo" : "phone_island";
    const std::optional<ShowcaseTimeline> starter = showcaseStarterFor(providers, device);
    const std::optional<ShowcaseAssetCatalog> catalog = providers.read(showcaseLatestCatalogProvider);
    const ShowcaseCatalogEntry* entry = catalog ? (*catalog)[device] : nullptr;
    // Both are needed: the starter supplies the timeline to apply the template to, the entry
    // supplies the stage for choosing the moment.
    if (!starter || !entry) return std::nullopt;
    ShowcaseTimeline timeline = showcaseTemplateApplied(*starter, templ, catalog, false);
    ShowcaseSettingsChange frame;
    // The aspect has to be set before the moment is chosen, because the choice projects the device
    // with the aspect found in the timeline's settings.
    frame.aspect = ShowcaseAspect::landscape16x9;
    timeline = showcaseWithSettings(timeline, timeline.settings.copyWith(frame));
    // Worked out into a local first, as the return below moves the timeline away.
    const int64_t at = showcaseTemplatePreviewMs(
        timeline, showcaseStageInCatalog(catalog->entries(), *entry, timeline.settings.iconPlacement));
    return ShowcaseTemplatePreviewShot{std::move(timeline), device, at};
}

Task<std::optional<QImage>> showcaseRenderTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ) {
    std::optional<ShowcaseTemplatePreviewShot> shot = showcaseTemplatePreviewShot(providers, templ);
    if (!shot) co_return std::nullopt;
    // 480 x 270 matches the 16:9 frame of the shot and the stored width, so a picture of this size
    // is not scaled again when stored.
    Task<std::optional<QImage>> rendering =
        renderShowcaseStill(providers, std::move(shot->timeline), shot->deviceId, shot->tMs, QSize(480, 270));
    co_return co_await rendering;
}

// Not the folder earlier builds kept their previews in: those show each template's first frame,
// which for some is bare screen glass.
const Provider<QString> showcaseTemplatePreviewFolderProvider([](Ref&) {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/showcase_template_previews");
});

// The id becomes part of a file name. Dots and slashes are refused, so "../a" cannot lead out of
// the folder; an empty id is refused too, and 96 characters pass where 97 do not.
bool showcaseTemplatePreviewIdIsSafe(const std::string& id) {
    if (id.empty() || id.size() > 96) return false;
    for (char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Task<std::optional<QImage>> showcaseTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ) {
    // Has to come before any path is built from the id.
    if (!showcaseTemplatePreviewIdIsSafe(templ.id)) co_return std::nullopt;
    if (auto found = loaded().find(templ.id); found != loaded().end()) co_return found->second;
    const QString id = QString::fromStdString(templ.id);
    Task<std::optional<QImage>> shipped =
        readPreview(assetPath(QString::fromStdString(showcaseTemplatePreviewAsset(templ.id)).mid(7)));
    std::optional<QImage> image = co_await shipped;
    const QString folder = providers.read(showcaseTemplatePreviewFolderProvider);
    const QString cached = folder + QLatin1Char('/') + id + QStringLiteral(".jpg");
    if (!image) {
        Task<std::optional<QImage>> stored = readPreview(cached);
        image = co_await stored;
    }
    // The inspector rebuilds its cards often: one render per template at a time, and a template
    // whose render gave nothing is tried again only after a while.
    static std::set<std::string> rendering;
    // When the last render of each id began; the entry stays after a success as well as after a
    // failure.
    static std::map<std::string, QDateTime> tried;
    // A second caller for the same id waits for the first one's result and does not render after
    // it, even when that result is nothing. There is no suspension between this check and the
    // insert below, so two callers on one thread cannot both get through.
    if (!image && rendering.contains(templ.id)) {
        const std::chrono::milliseconds pause(50);
        while (rendering.contains(templ.id)) co_await QCoro::sleepFor(pause);
        if (auto found = loaded().find(templ.id); found != loaded().end()) co_return found->second;
        co_return std::nullopt;
    }
    // The 30 s count from the start of the last render, not from its end: a start 10 s ago gives
    // nothing now, one 31 s ago allows a new render. A picture read from disk skips this test.
    if (auto last = tried.find(templ.id);
        !image && last != tried.end() && last->second.msecsTo(QDateTime::currentDateTimeUtc()) < 30000)
        co_return std::nullopt;
    if (!image) {
        rendering.insert(templ.id);
        tried[templ.id] = QDateTime::currentDateTimeUtc();
        // Takes the id out of the set however the block is left, also when an exception escapes or
        // the suspended coroutine is destroyed. An id left behind would keep the callers above
        // polling without end.
        struct Done {
            std::string id;
            ~Done() { rendering.erase(id); }
        } done{templ.id};
        const ShowcaseTemplatePreviewRender render = providers.read(showcaseTemplatePreviewRenderProvider);
        try {
            // Inside this block the name means the task, not the set of ids.
            Task<std::optional<QImage>> rendering = render(providers, templ);
            image = co_await rendering;
        } catch (const std::exception& error) {
            logFailure("[showcase]", "template preview", error);
        }
        if (image && !image->isNull()) {
            // The picture that comes back is the scaled one, so memory holds the same width as the
            // file.
            Task<QImage> storing = storePreview(std::move(*image), folder, cached);
            image = co_await storing;
        }
    }
    if (!image || image->isNull()) co_return std::nullopt;
    // No suspension lies between the release of the id and this line, so a waiting caller on the
    // same thread finds the picture when it wakes. Two callers that both read it from disk just
    // write the entry twice.
    loaded()[templ.id] = *image;
    co_return image;
}

}  // namespace vd
