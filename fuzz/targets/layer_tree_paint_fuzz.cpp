// Layer trees as a project stores them, read and painted through the compositor onto a 64 x 64
// canvas: blend modes, knockout, blend-if, channels, dissolve, frames, spatial scenes, the vector
// kinds, gradient fills, spotlights, collages, generators and any transform. Pictures, with no bytes, paint as their bounds filled, so every path has
// pixels to work on. Wrong input may throw the reader's failures; painting must not fail, and must
// leave the canvas as it found it.
#include "editor/canvas/sibling_compositor.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/layer_render_context.h"
#include "layers/generator/generator_raster_cache.h"
#include "services/image/collage_slot_image_cache/collage_renderer.h"
#include "services/image/shaders/dissolve_shader.h"
#include "services/image/shaders/extended_blend_shader.h"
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

bool prepare() {
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::ExtendedBlendShader::instance().ensureReady();
    vd::DissolveShader::instance().ensureReady();
    vd::setLayerBodyPainter("image", paintPictureBounds);
    static const vd::Subscription collages = vd::installCollagePainting();
    return true;
}

}  // namespace

// Text layers lay out through the font database, which needs the application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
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
