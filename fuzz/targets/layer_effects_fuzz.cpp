// Effects as a project stores them, read through the layer codec onto a 64 x 64 shape layer and
// drawn through the effect renderer, at scale 1 and at scale 2, from the cache and bypassing it.
// Wrong input may throw the reader's failures; painting must not fail and must leave the canvas as
// it found it.
#include "engine/effects/bevel/bevel_emboss_painter.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/bevel_field_codec.h"
#include "engine/effects/effect_reach.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/layer_effect_renderer.h"
#include "engine/effects/reflection/reflection_painter.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/effects/stroke_contour/stroke_effect_painter.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/layer_render_context.h"
#include "services/project/layer_codec.h"

#include <nlohmann/json.hpp>

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

// Effects reaching further, or bevels wider, are read but not drawn: longer lengths only make the
// passes and distance fields larger, up to their 16-million-pixel cap (which the effect suite
// checks), and such a draw takes seconds to minutes under the fuzzer's instrumentation.
constexpr double kDrawnReach = 24;
constexpr double kDrawnBevelSize = 8;

bool drawnAtFuzzingCost(const vd::EditorLayer& layer) {
    const QRectF bounds = layer.rasterBounds();
    if (!(vd::effectReach(layer.effects(), bounds.height(), bounds.width()) <= kDrawnReach)) return false;
    return std::none_of(layer.effects().begin(), layer.effects().end(), [](const vd::LayerEffect& effect) {
        const auto* bevel = effect.get<vd::BevelEmbossEffect>();
        return bevel && !(bevel->size + bevel->soften <= kDrawnBevelSize);
    });
}

// The bevel, stroke and reflection painters, with fields and traces computed at once: a fuzzer runs
// no event loop for them to land on.
void installPainters() {
    vd::EffectSeams seams = vd::EffectSeams::current();
    seams.prepareBevel = vd::prepareBevelEmboss;
    seams.bevelTag = vd::bevelCacheTag;
    seams.prepareStroke = vd::prepareStrokeEffect;
    seams.strokeDashTag = vd::strokeDashCacheTag;
    seams.tracedEdge = [](const vd::StrokeContourContext& context) {
        return vd::StrokeContourCache::instance().lookup(
            vd::StrokeContourCache::keyFor(context.layerId, context.rasterScale));
    };
    seams.prepareReflection = vd::prepareReflectionEffect;
    vd::EffectSeams::install(std::move(seams));
    vd::BevelFieldCache::instance().setComputeForTesting(
        [](QByteArray rgba, int w, int h) -> vd::Task<QByteArray> { co_return vd::bevelFieldRgba(rgba, w, h); });
    vd::StrokeContourCache::instance().setTraceForTesting(
        [](QByteArray rgba, int w, int h) -> vd::Task<std::vector<vd::ContourLoop>> {
            co_return vd::traceAlphaContours(rgba, w, h);
        });
}

bool prepare() {
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    installPainters();
    return true;
}

// A shape layer over most of the canvas with the input's effects: the input is the effect list, or
// a map holding it under "effects" with the layer's "fillOpacity".
vd::Json layerWith(const vd::Json& input) {
    const bool map = input.is_object();
    vd::Json layer{{"id", "fuzzed"},
                   {"name", "fuzzed"},
                   {"transform", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                   {"bounds", {8, 8, 48, 48}},
                   {"type", "shape"},
                   {"shapeType", "rectangle"},
                   {"fillStyle", {{"type", "solid"}, {"color", 0xFF2060D0u}}},
                   {"effects", map && input.contains("effects") ? input["effects"] : input}};
    if (map && input.contains("fillOpacity")) layer["fillOpacity"] = input["fillOpacity"];
    return layer;
}

void draw(const vd::EditorLayer& layer, double scale, bool bypass) {
    QImage image(int(64 * scale), int(64 * scale), QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    vd::Canvas canvas(image);
    canvas.scale(scale);
    const vd::LayerRenderContext context;
    vd::renderWithEffects(
        canvas,
        vd::EffectRenderRequest{.layer = layer, .context = context, .quantizedScale = scale, .bypassCache = bypass});
    if (canvas.saveCount() != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = prepare();
    static_cast<void>(prepared);
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    const vd::AssetLoader noAssets = [](const std::string&) -> std::optional<QByteArray> { return std::nullopt; };
    std::vector<vd::LayerPtr> layers;
    try {
        vd::LayerReadContext context;
        layers = vd::readLayerList(vd::Json::array({layerWith(json)}), noAssets, context);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const vd::LayerPtr& layer : layers) {
        if (!drawnAtFuzzingCost(*layer)) continue;
        draw(*layer, 1, false);
        draw(*layer, 1, false);
        draw(*layer, 2, true);
    }
    vd::LayerEffectCache& cache = vd::LayerEffectCache::instance();
    if (cache.bytes() > vd::LayerEffectCache::kByteBudget) __builtin_trap();
    cache.clear();
    return 0;
}
