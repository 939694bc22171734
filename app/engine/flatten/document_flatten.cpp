/*
 * Turns a document into one image by recording its paint calls into a picture and playing that
 * back asynchronously. flattenLayers checks the size, holds the pin scopes open and hands
 * flattenLayersOnce to the settle loop, which may run it again. Each pass wraps text, warms
 * caches, loads the logo and only then records background, layers and watermark. The hooks come
 * from one process-wide registry and are merged into a single set for each pass.
 */
#include "engine/flatten/document_flatten.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/async/work_cancel.h"
#include "framework/canvas/picture.h"
#include "framework/lifetime/registrations.h"
#include "layers/document/layer_tree.h"
#include "layers/image/animated_image_layer.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/flatten/flattens_in_flight.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "engine/flatten/render_settle.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "engine/watermark/watermark_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace vd {
namespace {

bool positiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// Whole pixels, halves away from zero; below one or beyond int is refused before any allocation.
int pixelsOf(double value) {
    const double rounded = std::round(value);
    // The negated comparison also refuses NaN. 0.5 rounds to 1 and passes, 0.4 rounds to 0 and
    // throws; the upper bound keeps the cast to int defined.
    if (!(rounded >= 1) || rounded > 1'000'000) throw std::invalid_argument("Flatten size out of range");
    return static_cast<int>(rounded);
}

Registrations<FlattenHooks>& registered() {
    static Registrations<FlattenHooks> hooks;
    return hooks;
}

// Folds the owners' scope openers into one. With none it answers an empty function, which PinScope
// tests for before calling.
std::function<std::function<void()>()> nestedPinScopes(std::vector<std::function<std::function<void()>()>> begins) {
    if (begins.empty()) return {};
    return [begins = std::move(begins)] {
        // Shared because std::function copies its target: every copy of the closer sees the same
        // list. Once the list is cleared, a second call closes nothing.
        auto ends = std::make_shared<std::vector<std::function<void()>>>();
        const auto closeAll = [ends] {
            // Reverse order keeps the scopes nested: opened A, B, C, they close C, B, A. An owner
            // may answer an empty closer, which is skipped.
            for (auto end = ends->rbegin(); end != ends->rend(); ++end)
                if (*end) (*end)();
            ends->clear();
        };
        try {
            for (const auto& begin : begins) ends->push_back(begin());
        } catch (...) {
            // The scopes already open close before the failure goes on.
            closeAll();
            throw;
        }
        return std::function<void()>(closeAll);
    };
}

std::function<bool(const std::vector<LayerPtr>&)> anyDocumentScope(
    std::vector<std::function<bool(const std::vector<LayerPtr>&)>> tests) {
    // An empty function tells the flatten that no owner has a test, so it paints without the extra
    // layer.
    if (tests.empty()) return {};
    return [tests = std::move(tests)](const std::vector<LayerPtr>& layers) {
        return std::any_of(tests.begin(), tests.end(), [&layers](const auto& test) { return test(layers); });
    };
}

// Closes a mask pin scope when the flatten ends, however it ends.
class PinScope {
  public:
    // The hooks are read only here and the closer is kept by value, so a temporary may be passed.
    // If opening throws, the destructor does not run, which is why nestedPinScopes closes its own
    // half-opened scopes.
    explicit PinScope(const FlattenHooks& hooks) {
        if (hooks.beginMaskPinScope) _end = hooks.beginMaskPinScope();
    }
    ~PinScope() {
        if (_end) _end();
    }
    PinScope(const PinScope&) = delete;
    PinScope& operator=(const PinScope&) = delete;

  private:
    std::function<void()> _end;
};

Task<std::optional<QImage>> watermarkLogo(const WatermarkSettings& settings) {
    if (!settings.logoAssetId) co_return std::nullopt;
    const std::string id = *settings.logoAssetId;
    std::optional<QImage> logo = co_await WatermarkLogoCache::instance().ensure(id);
    co_return logo;
}

// A playing picture shows another frame at each playback time, which no cache key holds.
bool movesWithPlayback(const std::vector<LayerPtr>& layers, const FlattenOptions& options) {
    // Without a playback time or export frames, animated layers show their posters, which do not
    // change, so the tree need not be walked.
    if (!options.playbackMs && !options.exportFrames) return false;
    const std::vector<LayerWalkRecord> walked = walkLayersDeep(layers);
    return std::any_of(walked.begin(), walked.end(), [](const LayerWalkRecord& record) {
        const auto* animated = dynamic_cast<const AnimatedImageLayer*>(record.layer.get());
        return animated && animated->playing();
    });
}

}  // namespace

QSize flattenedImageSize(const EditorDocumentState& document, const FlattenOptions& options) {
    const QSizeF canvas = document.canvasSize;
    if (!positiveFinite(canvas.width()) || !positiveFinite(canvas.height()))
        throw std::invalid_argument("Flatten needs a canvas with a positive size");
    // A target size wins outright: the scale is then not even checked. The canvas must be positive
    // in both cases, because a pass divides by it to find its axis factors.
    if (options.targetSize) {
        if (!positiveFinite(options.targetSize->width()) || !positiveFinite(options.targetSize->height()))
            throw std::invalid_argument("Flatten target size must be positive");
        return QSize(pixelsOf(options.targetSize->width()), pixelsOf(options.targetSize->height()));
    }
    if (!positiveFinite(options.scale)) throw std::invalid_argument("Flatten scale must be positive");
    // Each axis rounds on its own: a 333 x 200 canvas at scale 0.5 gives 166.5 x 100, hence 167 x
    // 100 pixels.
    return QSize(pixelsOf(canvas.width() * options.scale), pixelsOf(canvas.height() * options.scale));
}

Subscription installFlattenHooks(FlattenHooks hooks) {
    // Scopes and tests of several owners can be combined, but the merge below holds just one
    // wrapText, and a second would silently replace the first. The check comes before the add, so
    // refused hooks leave the registry as it was.
    if (hooks.wrapText && registered().any([](const FlattenHooks& part) { return static_cast<bool>(part.wrapText); }))
        throw std::logic_error("The text-wrap pass is already installed: remove it before installing another");
    return registered().add(std::move(hooks));
}

// Copies the functions out of the registry, so a set already handed out stays usable when an owner
// installs or removes hooks during a flatten.
FlattenHooks installedFlattenHooks() {
    std::vector<std::function<std::function<void()>()>> begins;
    std::vector<std::function<bool(const std::vector<LayerPtr>&)>> tests;
    FlattenHooks all;
    for (const FlattenHooks& part : registered().parts()) {
        if (part.beginMaskPinScope) begins.push_back(part.beginMaskPinScope);
        if (part.hasDocumentScopeAdjustment) tests.push_back(part.hasDocumentScopeAdjustment);
        if (part.wrapText) all.wrapText = part.wrapText;
    }
    all.beginMaskPinScope = nestedPinScopes(std::move(begins));
    all.hasDocumentScopeAdjustment = anyDocumentScope(std::move(tests));
    return all;
}

Task<QImage> flattenLayersOnce(EditorDocumentState document, FlattenOptions options) {
    throwIfWorkCancelled();
    const QSize size = flattenedImageSize(document, options);
    // Taken once per pass, so the wrap and the document-scope test come from the same set of
    // owners even though the pass suspends in between.
    const FlattenHooks hooks = installedFlattenHooks();
    if (hooks.wrapText) {
        std::vector<LayerPtr> layers = document.layers;
        std::optional<std::vector<LayerPtr>> wrapped = co_await hooks.wrapText(std::move(layers));
        // Done before warming, so that the warmers and the painting both see the wrapped layers.
        // Only this pass's own copy of the document changes.
        if (wrapped) document.layers = std::move(*wrapped);
    }
    // The larger axis factor, so that warmed rasters are fine enough for both axes: a 1000 x 500
    // canvas into 500 x 500 has factors 0.5 and 1, and warms at 1.
    const double warmScale = options.targetSize ? std::max(double(size.width()) / document.canvasSize.width(),
                                                           double(size.height()) / document.canvasSize.height())
                                                : options.scale;
    co_await prewarmExportCaches(document, warmScale);
    const WatermarkSettings watermark = watermarkSettingsOf(document.watermark);
    std::optional<QImage> logo;
    // Loaded ahead of the recording, which then runs from start to end without suspending.
    if (watermark.hasContent()) logo = co_await watermarkLogo(watermark);
    // Warming takes a while: a render given up on meanwhile records nothing.
    throwIfWorkCancelled();

    const QSizeF canvasSize = document.canvasSize;
    const double sx = options.targetSize ? options.targetSize->width() / canvasSize.width() : options.scale;
    const double sy = options.targetSize ? options.targetSize->height() / canvasSize.height() : options.scale;
    const QRectF rect(QPointF(0, 0), canvasSize);

    LayerPaintPass pass;
    pass.canvasSize = canvasSize;
    pass.rasterScale = std::max(sx, sy);
    pass.globalLight = options.globalLight ? *options.globalLight : document.globalLight;
    if (!document.isBackgroundTransparent) pass.backdropFill = document.backgroundFill;
    pass.playbackMs = options.playbackMs;
    pass.exportFrames = options.exportFrames;
    // The playback test, the document-scope test and the painting all work on this filtered list,
    // so a preview layer can influence none of them.
    const std::vector<LayerPtr> layers = withoutPreviewLayers(document.layers);
    pass.bypassLayerCaches = options.bypassLayerCaches || movesWithPlayback(layers, options);

    PictureRecorder recorder;
    Picture picture;
    {
        // The block destroys the canvas before the recording is ended. Its bounds are in pixels;
        // after the scale, everything is drawn in document units.
        Canvas canvas(recorder, QRectF(0, 0, size.width(), size.height()));
        if (sx != 1 || sy != 1) canvas.scale(sx, sy);
        // An adjustment over the whole document grades everything painted inside this layer.
        const bool documentLayer = hooks.hasDocumentScopeAdjustment && hooks.hasDocumentScopeAdjustment(layers);
        // Opened before the background is painted, so that the adjustment grades the background
        // too.
        if (documentLayer) canvas.saveLayer(rect, Paint{});
        if (pass.backdropFill) paintDocumentBackground(canvas, rect, *pass.backdropFill);
        canvas.clipRect(rect);
        paintLayerSiblings(canvas, layers, pass);
        // Still inside the clip and, when there is one, the document layer, so a document-wide
        // adjustment grades the watermark as well.
        if (watermark.hasContent()) WatermarkRenderer::paint(canvas, canvasSize, watermark, logo ? &*logo : nullptr);
        if (documentLayer) canvas.restore();
    }
    picture = recorder.endRecording();
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    QCoro::Task<QImage> playback = picture.toImageAsync(size.width(), size.height());
    co_return co_await std::move(playback);
}

Task<QImage> flattenLayers(EditorDocumentState document, FlattenOptions options) {
    // Refused before any warming starts.
    flattenedImageSize(document, options);
    // Both guards live in the coroutine frame and so span every pass and the waits between them.
    // They are destroyed in reverse order: the pins close first, then the in-flight mark goes.
    const FlattenInFlight inFlight;
    const PinScope pins(installedFlattenHooks());
    // Each pass belongs to the work that asked for the flatten, whoever runs the settle loop.
    SettledRender once = [document, options, cancel = currentWorkCancelFlag()]() {
        const WorkCancelScope cancellable(cancel);
        // The document is copied into each pass, so a repeated pass starts from the unwrapped
        // layers again and not from the previous pass's result.
        return flattenLayersOnce(document, options);
    };
    QImage image = co_await renderSettled(std::move(once));
    co_return image;
}

}  // namespace vd
