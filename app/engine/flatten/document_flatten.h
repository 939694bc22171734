// A design document flattened into one picture, complete in one pass: background, the layer tree
// and the design watermark. The app-icon render of the Showcase and the editor's composite
// caches use it.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"
#include "layers/base/global_light.h"
#include "layers/base/layer_render_context.h"
#include "layers/document/editor_document_state.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

struct FlattenOptions {
    // Ignored when a target size is given.
    double scale = 1;
    // The picture's size in pixels; each axis is scaled on its own to fill it.
    std::optional<QSizeF> targetSize{};
    // The light of layer effects set to use the global light; none: the document's.
    std::optional<GlobalLight> globalLight{};
    // The playback time playing animated layers show (ms), and an export's frames of them, which
    // win; none: their posters.
    std::optional<double> playbackMs{};
    std::shared_ptr<const AnimatedFrameSource> exportFrames{};
    // Neither read nor fill the layer caches (backdrop snapshots, effect passes). They are also
    // left alone while playing pictures move with the playback time, which their keys do not hold.
    bool bypassLayerCaches = false;
};

// What the flatten asks of the subsystems that own masks, text wrap and adjustments. Each owner
// installs its own part, leaving the other members empty; nothing happens until then.
struct FlattenHooks {
    // Keeps decoded layer masks (or another cache) from being evicted while a flatten runs; answers
    // the closing of the scope, which the flatten calls on every road. Scopes of several owners
    // nest: opened in the order installed, closed in reverse.
    std::function<std::function<void()>()> beginMaskPinScope;
    // Computes the text-wrap contours the layers need and answers the layers with the wrap applied,
    // or none when nothing changes. One owner only: the text-wrap pass.
    std::function<Task<std::optional<std::vector<LayerPtr>>>(std::vector<LayerPtr> layers)> wrapText;
    // True when the layers hold an adjustment that acts on the whole document: the layers are then
    // painted inside one layer over the canvas, which the adjustment grades. True when any owner's
    // test says so.
    std::function<bool(const std::vector<LayerPtr>& layers)> hasDocumentScopeAdjustment;
};

// Adds an owner's hooks for the whole process (UI thread); the subscription removes exactly them.
// Throws std::logic_error when they wrap text and another owner already does.
[[nodiscard]] Subscription installFlattenHooks(FlattenHooks hooks);

// Every owner's hooks as one: what a flatten calls.
FlattenHooks installedFlattenHooks();

// The picture's size: round(targetSize), else round(canvas size x scale), halves away from zero.
// Throws std::invalid_argument for a scale, size or canvas that is not finite and positive.
QSize flattenedImageSize(const EditorDocumentState& document, const FlattenOptions& options);

// Warms the caches, then paints through the settle loop, so the passes repeat while effect inputs
// that a pass asked for are still being computed. A premultiplied RGBA picture owned by the caller;
// a warming or painting failure is thrown, WorkCancelled once the chain of work it runs in is
// cancelled (between its steps and the painting's calls).
Task<QImage> flattenLayers(EditorDocumentState document, FlattenOptions options = {});

// One warm and one painting pass, without the settle loop. The painting records on the calling
// thread and plays back on the render executor; the caller's thread only receives the picture.
Task<QImage> flattenLayersOnce(EditorDocumentState document, FlattenOptions options = {});

}  // namespace vd
