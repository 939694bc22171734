// Draws one layer with its enabled effects and its material: the body rasterised offscreen at a
// raster scale that follows the canvas's device scale, the effects painted around and on it into
// one to several pass images (kept in the layer effect cache under a key of everything they
// depend on), each drawn onto the canvas with its pass's blend mode. Called on the UI thread. The
// body is recorded and what the passes read of caches and programs is looked up there; while the
// canvas records, the passes are painted where the picture plays.
#pragma once

#include "engine/effects/effect_pass_plan.h"
#include "engine/effects/effect_seams.h"
#include "layers/base/global_light.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <optional>

namespace vd {

class Canvas;
class EditorLayer;
struct LayerRenderContext;

using EffectBodyPainter = std::function<void(Canvas& canvas)>;

struct EffectRenderRequest {
    const EditorLayer& layer;
    const LayerRenderContext& context;
    // The offscreen scale of the canvas's transform (1 up to 4 in steps).
    double quantizedScale = 1;
    // Neither read nor write the cache (exports, live strokes on the layer).
    bool bypassCache = false;
    // Multiplies the alpha of every pass image when drawn.
    double blitOpacity = 1;
    // The body and the effect silhouette in the layer's local coordinates; null: the layer's
    // render, and the body as the silhouette.
    const EffectBodyPainter* body = nullptr;
    const EffectBodyPainter* silhouette = nullptr;
    // None: the document's ambient light.
    std::optional<GlobalLight> globalLight{};
    const EffectBackdrop* backdrop = nullptr;
};

void renderWithEffects(Canvas& canvas, const EffectRenderRequest& request);

// Draws one pass image at offset (document units) in the blend mode: scaled down by the raster
// scale with medium filtering, its alpha multiplied by opacity below 1.
void blitPass(Canvas& canvas, const QImage& image, QPointF offset, BlendMode mode, double rasterScale, double opacity);

}  // namespace vd
