// Layers and effects for the effect renderer's tests.
#pragma once

#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/layer_render_context.h"
#include "layers/shape_layer/shape_layer.h"
#include "engine/effects/layer_effect_renderer.h"

#include <memory>

namespace vd::test {

// The default bounds leave 32 pixels free on each side of a 128 by 128 canvas, room for shadows
// and glows outside the body. Layers that keep the default id share one name in the effect cache,
// so a test that uses the cache has to clear it first or pass its own id.
inline std::shared_ptr<ShapeLayer> squareWith(std::vector<LayerEffect> effects, QRectF bounds = {32, 32, 64, 64},
                                              std::uint32_t colour = 0xFF2060D0u, std::string id = "square") {
    LayerCommon common;
    common.id = std::move(id);
    common.bounds = bounds;
    common.effects = std::move(effects);
    return std::make_shared<ShapeLayer>(common, ShapeLayerFields{.fillStyle = FillStyle(SolidFill{colour})});
}

inline QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised pixels; without the fill, comparing two renders would not
    // be repeatable.
    image.fill(Qt::transparent);
    return image;
}

// The layer drawn through the renderer on a transparent canvas, at the canvas scale.
inline QImage renderLayer(const EditorLayer& layer, QSize size, double scale = 1, bool bypass = true,
                          const EffectBodyPainter* body = nullptr) {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    // Sizes are cut to whole pixels, not rounded: 5 at scale 1.5 gives 7.
    QImage image = blank(int(size.width() * scale), int(size.height() * scale));
    Canvas canvas(image);
    canvas.scale(scale);
    const LayerRenderContext context;
    renderWithEffects(
        canvas, EffectRenderRequest{
                    .layer = layer, .context = context, .quantizedScale = scale, .bypassCache = bypass, .body = body});
    return image;
}

// Takes device pixels, so in a render at scale 2 the layer point (40, 40) is read at (80, 80).
inline int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

}  // namespace vd::test
