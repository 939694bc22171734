// A design document flattened into one picture, complete in one pass: background, the layer tree
// and the design watermark. The app-icon render of the Showcase and the editor's composite
// caches use it.
#pragma once

#include "framework/async/task.h"
#include "layers/base/global_light.h"
#include "layers/document/editor_document_state.h"

#include <QImage>
#include <QSizeF>

#include <optional>

namespace vd {

struct FlattenOptions {
    // Ignored when a target size is given.
    double scale = 1;
    // The picture's size in pixels; each axis is scaled on its own to fill it.
    std::optional<QSizeF> targetSize{};
    // The light of layer effects set to use the global light; none: the document's.
    std::optional<GlobalLight> globalLight{};
};

// The picture's size: round(targetSize), else round(canvas size x scale), halves away from zero.
// Throws std::invalid_argument for a scale, size or canvas that is not finite and positive.
QSize flattenedImageSize(const EditorDocumentState& document, const FlattenOptions& options);

// Warms the caches, then paints through the settle loop, so the passes repeat while effect inputs
// that a pass asked for are still being computed. A premultiplied RGBA picture owned by the caller;
// a warming or painting failure is thrown.
Task<QImage> flattenLayers(EditorDocumentState document, FlattenOptions options = {});

// One warm and one painting pass, without the settle loop.
Task<QImage> flattenLayersOnce(EditorDocumentState document, FlattenOptions options = {});

}  // namespace vd
