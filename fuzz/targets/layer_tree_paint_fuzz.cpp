// Layer trees as a project stores them, read and painted through the compositor onto a 64 x 64
// canvas: blend modes, knockout, blend-if, channels, dissolve, frames, spatial scenes, the vector
// kinds, materials, magnifiers, gradient fills, spotlights, collages, generators and any transform.
// Pictures, with no bytes, paint as their bounds filled, so every path has pixels to work on. Wrong
// input may throw the reader's failures; painting must not fail, and must leave the canvas as it
// found it.
#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/sibling_compositor.h"
#include "engine/effects/layer_effect_renderer.h"
#include "engine/effects/material/material_renderer.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/image/collage_slot_image_cache/collage_renderer.h"
#include "engine/image/magnifier/magnifier_renderer.h"
#include "engine/image/shaders/dissolve_shader.h"
#include "engine/image/shaders/extended_blend_shader.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/layer_render_context.h"
#include "layers/generator/generator_raster_cache.h"
#include "layers/overlay/magnifier_layer.h"
#include "services/project/layer_codec.h"

#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace {

void paintPictureBounds(const vd::EditorLayer& layer, vd::Canvas& canvas, const vd::LayerRenderContext&) {
    const auto colour = static_cast<std::uint32_t>(std::hash<std::string>{}(layer.id())) | 0x40000000u;
    canvas.drawRect(layer.bounds(), vd::Paint::fill(colour));
}

// Materials through the effect renderer and magnifiers over their backdrops, as the program paints
// them.
void installMaterialsAndMagnifiers() {
    vd::EffectSeams effects = vd::EffectSeams::current();
    effects.prepareMaterial = &vd::MaterialRenderer::prepare;
    vd::EffectSeams::install(std::move(effects));
    vd::CompositorSeams seams = vd::CompositorSeams::current();
    seams.renderWithEffects = [](vd::Canvas& canvas, const vd::EffectPaintRequest& request) {
        std::optional<vd::EffectBackdrop> backdrop;
        if (request.backdrop && (request.backdrop->image || request.backdrop->later))
            backdrop = vd::EffectBackdrop{request.backdrop->image ? *request.backdrop->image : QImage(),
                                          request.backdrop->backdropWorldRect, request.backdrop->bodyWorldRect,
                                          request.backdrop->later};
        vd::renderWithEffects(canvas, vd::EffectRenderRequest{.layer = request.layer,
                                                              .context = request.context,
                                                              .bypassCache = true,
                                                              .blitOpacity = request.blitOpacity,
                                                              .body = &request.body,
                                                              .backdrop = backdrop ? &*backdrop : nullptr});
    };
    seams.paintMagnifier = [](vd::Canvas& canvas, const vd::EditorLayer& layer, const vd::BackdropPack* pack) {
        const auto& lens = static_cast<const vd::MagnifierLayer&>(layer);
        if (pack && !pack->image && pack->later)
            return vd::MagnifierRenderer::paintOverLater(canvas, lens, pack->later, pack->backdropWorldRect,
                                                         pack->bodyWorldRect);
        if (!pack || !pack->image) return vd::MagnifierRenderer::paint(canvas, lens, nullptr);
        const vd::MagnifierBackdrop backdrop{*pack->image, pack->backdropWorldRect, pack->bodyWorldRect};
        vd::MagnifierRenderer::paint(canvas, lens, &backdrop);
    };
    vd::CompositorSeams::install(std::move(seams));
    vd::GlassRefractionShader::instance().ensureReady();
    vd::LiquidGlassShader::instance().ensureReady();
}

bool prepare() {
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::ExtendedBlendShader::instance().ensureReady();
    vd::DissolveShader::instance().ensureReady();
    vd::setLayerBodyPainter("image", paintPictureBounds);
    installMaterialsAndMagnifiers();
    static const vd::Subscription collages = vd::installCollagePainting();
    return true;
}

}  // namespace

// Text layers lay out through the font database, which needs the application object. It stays to
// the end of the process: destroyed at exit, it would drop the main thread's font caches unfreed
// after Qt's thread storage has gone, which the leak checker then reports.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QGuiApplication* const app = new QGuiApplication(*argc, *argv);
    static_cast<void>(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = prepare();
    static_cast<void>(prepared);
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    // Every asset reads as no bytes, so pictures (content along a path's template too) load and
    // paint as their bounds.
    const vd::AssetLoader noAssets = [](const std::string&) -> std::optional<QByteArray> { return QByteArray(); };
    std::vector<vd::LayerPtr> layers;
    try {
        vd::LayerReadContext context;
        layers = vd::readLayerList(json.is_array() ? json : vd::Json::array({json}), noAssets, context);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
    QImage image(64, 64, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    vd::Canvas canvas(image);
    vd::LayerRenderContext context;
    context.bypassLayerCaches = true;
    context.documentWidth = 64;
    context.documentHeight = 64;
    vd::paintLayerSiblings(canvas, layers, QSizeF(64, 64), context);
    if (canvas.saveCount() != 1) __builtin_trap();
    // No baker is installed here: each generator's bake fails once; keep no layer across inputs.
    vd::GeneratorRasterCache::instance().clear();
    return 0;
}
