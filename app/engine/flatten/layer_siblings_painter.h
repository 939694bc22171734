// Where the compositor plugs into a flatten: it paints a list of sibling layers onto a canvas.
// The flatten owns everything around it (recording, scale, background, clip, watermark); the
// painting of each kind, its effects and masks belongs to the compositor, which installs itself
// here at start-up.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/base/global_light.h"
#include "layers/base/layer_render_context.h"
#include "core/fill/fill_style.h"

#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

class Canvas;

// What one painting pass of a flatten hands the compositor.
struct LayerPaintPass {
    QSizeF canvasSize;
    // The larger of the horizontal and vertical scale: rasters are made at this density.
    double rasterScale = 1;
    GlobalLight globalLight{};
    // The document background when it is not transparent: layers that sample what lies behind
    // them (backdrop blur, knock-outs) can repaint it at any size.
    std::optional<FillStyle> backdropFill{};
    // Neither read nor fill the backdrop snapshot and effect pass caches: for content whose
    // pictures the caches' keys do not tell apart (a playing picture at another time, a content
    // bake that draws from its own source).
    bool bypassLayerCaches = false;
    // The playback time animated layers show (ms), and an export's frames of them; none: posters.
    std::optional<double> playbackMs{};
    std::shared_ptr<const AnimatedFrameSource> exportFrames{};
};

using LayerSiblingsPainter =
    std::function<void(Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass)>;

// Replaces the painter for the whole process (UI thread); an empty function removes it. Without a
// painter the layers paint nothing, as their own values do.
void installLayerSiblingsPainter(LayerSiblingsPainter painter);

// Paints the layers, bottom first, through the installed painter.
void paintLayerSiblings(Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass);

// Paints the document background fill into rect: a solid colour or a gradient laid over rect.
void paintDocumentBackground(Canvas& canvas, const QRectF& rect, const FillStyle& fill);

}  // namespace vd
