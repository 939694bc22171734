/*
 * Connects the flatten's layer painting to the sibling compositor. Start-up registers the pixel
 * programs, loads the two shaders, then hands over paintPass as the painter and warmDissolveNoise
 * as an export warmer. Each pass copies its settings into a LayerRenderContext and, when it has a
 * backdrop fill, gives the siblings a base that paints that fill.
 */
#include "engine/compositor/layer_compositor_install.h"

#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/sibling_compositor.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/logging/log.h"
#include "layers/base/layer_render_context.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "engine/image/shaders/dissolve_shader.h"
#include "engine/image/shaders/extended_blend_shader.h"
#include "engine/image/textures/frost_noise_texture.h"

namespace vd {
namespace {

void preload(FragmentShaderWrapper& wrapper) {
    try {
        wrapper.preload();
    } catch (const FragmentProgramLoadError& error) {
        // The load error ends here, so one program that fails stops neither the other preload nor
        // the installation of the painter.
        logFailure("compositor", "a pixel program did not load", error);
    }
}

// The background as one object while it stays equal: it is part of every backdrop snapshot's
// identities, so an unchanged design finds its snapshots again. Recording runs on the UI thread.
std::shared_ptr<const FillStyle> stableFill(const FillStyle& fill) {
    static std::shared_ptr<const FillStyle> last;
    // Compares by value, and only the last fill is remembered: fills A, A, B, A give three
    // objects, the first two calls sharing one.
    if (!last || !(*last == fill)) last = std::make_shared<const FillStyle>(fill);
    return last;
}

void paintPass(Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass) {
    LayerRenderContext context;
    context.globalLight = pass.globalLight;
    context.rasterScale = pass.rasterScale;
    context.bypassLayerCaches = pass.bypassLayerCaches;
    context.playbackMs = pass.playbackMs;
    context.exportFrames = pass.exportFrames;
    context.documentWidth = pass.canvasSize.width();
    context.documentHeight = pass.canvasSize.height();
    const ScopedRasterScale scale(pass.rasterScale);
    std::optional<BackdropBase> base;
    if (pass.backdropFill) {
        std::shared_ptr<const FillStyle> fill = stableFill(*pass.backdropFill);
        // The painter captures its own share of the fill, so a copy of it stays usable after this
        // pass returns.
        base = BackdropBase{
            [fill](Canvas& c, QSizeF size) { paintDocumentBackground(c, QRectF(QPointF(0, 0), size), *fill); }, fill};
    }
    SiblingPaintOptions options;
    options.base = base ? &*base : nullptr;
    paintLayerSiblings(canvas, layers, pass.canvasSize, context, options);
}

// A dissolve layer is drawn against the shared noise: an export waits for it rather than paint
// the layer plainly.
Task<void> warmDissolveNoise(WarmRecord record) {
    if (record.layer->common().extendedBlend != ExtendedBlendMode::dissolve) co_return;
    co_await FrostNoiseTexture::instance().ensure();
}

}  // namespace

void installLayerCompositor() {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    preload(ExtendedBlendShader::instance());
    preload(DissolveShader::instance());
    installLayerSiblingsPainter(paintPass);
    // Static, so the subscription lives as long as the process and a second call registers no
    // second warmer.
    static const Subscription noise = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmDissolveNoise,
        .bakeSmartObjects = {},
    });
}

}  // namespace vd
